// Clip playback on game time: sampling, wrap modes, child tracks, cross-fades.
#include "Platform/Animation/Animation.h"
#include "../Math/MathExpect.h"
#include "Platform/Content/Resources.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Engine::Testing::VecNear;

namespace {

// Plays clips on objects in a headless world and checks poses, weights and playing state after a
// known number of frames. Clip() builds a one-second clip and registers it with the world's
// resources, Animated() makes an object that can play a list of clips, and X() reads where it
// stands. Each frame lasts a tenth of a second, so expected positions follow directly from frame
// counts. Most tests run one frame, start a clip by name and then step on.
class AnimationTest : public Testing::HeadlessWorld {
protected:
    AnimationTest() { backend.SetFrameTime(0.1f); }

    // A one-second clip moving `path` from `from` to `to` along x.
    Ref<AnimationClip> Clip(const std::string& name, float from, float to, WrapMode wrap = WrapMode::Once,
                            const std::string& path = "") {
        auto clip = std::make_unique<AnimationClip>();
        clip->SetName(name);
        clip->wrapMode = wrap;
        TransformTrack track;
        track.path = path;
        // The track is marked as not animating scale; position and rotation are what the tests
        // read.
        track.scale = false;
        // The keys sit at 0 and 1 second. Besides the move along x, the object turns from 0 to 90
        // degrees about y, so one clip tests both.
        track.keys = {{0, {from, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {1, {to, 0, 0}, {0, 90, 0}, {1, 1, 1}}};
        clip->tracks.push_back(track);
        // The resources take ownership of the clip and the caller gets only a reference. The
        // downcast is valid because the object just added is an AnimationClip.
        return Ref<AnimationClip>(
            static_cast<AnimationClip*>(&world->Resources().Add("Clips/" + name, std::move(clip))));
    }

    Ref<Animation> Animated(std::vector<Ref<AnimationClip>> clips) {
        Ref<SceneObject> object = SceneObject::Create("Animated");
        Ref<Animation> animation = object->AddComponent<Animation>();
        // Nothing plays until a test asks for it, which keeps the frame counts exact.
        animation->playAutomatically = false;
        animation->clips = std::move(clips);
        return animation;
    }

    float X(const Ref<Animation>& animation) const { return animation->transform().LocalPosition().x; }
};

TEST_F(AnimationTest, PlayingAClipMovesTheObjectAlongItsKeysAndAOnceClipStopsAtItsLastPose) {
    Ref<Animation> animation = Animated({Clip("Slide", 0, 10)});
    RunFrames(1);
    ASSERT_TRUE(animation->Play("Slide"));
    // Five frames are 0.5 s, half the clip: x = 5 and 45 degrees.
    RunFrames(5);
    EXPECT_NEAR(X(animation), 5, 1e-4f);
    EXPECT_NEAR(animation->transform().LocalEulerAngles().y, 45, 1e-3f);
    // Eleven frames in all are 1.1 s, past the end, so the clip has stopped with x at its last
    // key.
    RunFrames(6);
    EXPECT_NEAR(X(animation), 10, 1e-4f);
    EXPECT_FALSE(animation->IsPlaying());
    RunFrames(3);
    EXPECT_NEAR(X(animation), 10, 1e-4f);
}

TEST_F(AnimationTest, LoopingAndPingPongWrapTheClipTime) {
    Ref<Animation> loop = Animated({Clip("Loop", 0, 10, WrapMode::Loop)});
    Ref<Animation> bounce = Animated({Clip("Bounce", 0, 10, WrapMode::PingPong)});
    RunFrames(1);
    loop->Play("Loop");
    bounce->Play("Bounce");
    // At 1.3 s the loop is back at 0.3 s, x = 3, while ping-pong runs backwards at 2 - 1.3 = 0.7
    // s, x = 7.
    RunFrames(13);
    EXPECT_NEAR(X(loop), 3, 1e-3f);
    EXPECT_NEAR(X(bounce), 7, 1e-3f);
    EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(AnimationTest, ATrackWithAPathMovesThatDescendant) {
    // The path is followed from the animated object down through its children, one name for each
    // level.
    Ref<Animation> animation = Animated({Clip("Arm", 0, 4, WrapMode::ClampForever, "Arm/Hand")});
    Ref<SceneObject> arm = SceneObject::Create("Arm", &animation->transform());
    Ref<SceneObject> hand = SceneObject::Create("Hand", &arm->transform());
    RunFrames(1);
    animation->Play("Arm");
    RunFrames(20);
    EXPECT_NEAR(hand->transform().LocalPosition().x, 4, 1e-4f);
    // The track belongs to the hand, so the animated object itself must not move.
    EXPECT_EQ(X(animation), 0);
    EXPECT_TRUE(animation->IsPlaying()) << "clamp-forever keeps playing";
}

// A clip of many tracks whose paths name nothing: it binds in one pass, names a few of them, and the track
// that does name something still plays.
TEST_F(AnimationTest, ManyMissingPathsAreBoundOnceAndOnlyAFewAreNamed) {
    Ref<AnimationClip> clip = Clip("Crowd", 0, 4, WrapMode::ClampForever, "Arm");
    // A copy of the working track; only its path changes, so the 20000 extra tracks differ from
    // the first in nothing but the missing target.
    TransformTrack missing = clip->tracks.front();
    for (int i = 0; i < 20000; ++i) {
        missing.path = "Nobody" + std::to_string(i);
        clip->tracks.push_back(missing);
    }
    Ref<Animation> animation = Animated({clip});
    Ref<SceneObject> arm = SceneObject::Create("Arm", &animation->transform());
    RunFrames(1);
    ASSERT_TRUE(animation->Play("Crowd"));
    RunFrames(20);
    EXPECT_NEAR(arm->transform().LocalPosition().x, 4, 1e-4f);
    const std::vector<std::string> warnings = log.Messages(LogLevel::Warning);
    // 20000 missing paths may cost only eight warnings. The first names a path, and the last says
    // that the rest are left out.
    ASSERT_EQ(warnings.size(), 8u);
    EXPECT_NE(warnings.front().find("has no child 'Nobody0' to animate"), std::string::npos) << warnings.front();
    EXPECT_NE(warnings.back().find("(further missing paths are not named)"), std::string::npos) << warnings.back();
}

TEST_F(AnimationTest, ACrossFadeMovesTheWeightsLinearlyAndBlendsThePoses) {
    Ref<Animation> animation =
        Animated({Clip("Left", -10, -10, WrapMode::Loop), Clip("Right", 10, 10, WrapMode::Loop)});
    RunFrames(1);
    animation->Play("Left");
    RunFrames(1);
    // The fade lasts 1 s, which is ten frames.
    animation->CrossFade("Right", 1);
    struct Step {
        int frames;
        float left, right, x;
    };
    // Frame counts add up to 2, 5 and 10. After two frames the weights are 0.8 and 0.2, so x = 0.8
    // * -10 + 0.2 * 10 = -6.
    for (const Step& step : {Step{2, 0.8f, 0.2f, -6}, Step{3, 0.5f, 0.5f, 0}, Step{5, 0, 1, 10}}) {
        RunFrames(step.frames);
        EXPECT_NEAR(animation->Weight("Left"), step.left, 1e-4f);
        EXPECT_NEAR(animation->Weight("Right"), step.right, 1e-4f);
        EXPECT_NEAR(X(animation), step.x, 1e-3f);
    }
    // A clip faded down to zero no longer counts as playing, even though it loops.
    EXPECT_FALSE(animation->IsPlaying("Left"));
    EXPECT_TRUE(animation->IsPlaying("Right"));
}

TEST_F(AnimationTest, DisablingFreezesAndUnknownNamesAreReported) {
    Ref<Animation> animation = Animated({Clip("Slide", 0, 10, WrapMode::Loop)});
    RunFrames(1);
    animation->Play("Slide");
    RunFrames(2);
    animation->SetEnabled(false);
    // Taken right after disabling; three more frames must leave exactly this value.
    const float frozen = X(animation);
    RunFrames(3);
    EXPECT_EQ(X(animation), frozen);

    EXPECT_FALSE(animation->Play("Nope"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip named 'Nope'"));
    // The component is still disabled here, so this also shows that disabling pauses the clip
    // without ending it.
    EXPECT_TRUE(animation->IsPlaying("Slide")) << "a failed Play changes nothing";
}

TEST_F(AnimationTest, TheDefaultClipPlaysOnTheFirstFrameWhenAskedTo) {
    Ref<SceneObject> object = SceneObject::Create("Auto");
    Ref<Animation> animation = object->AddComponent<Animation>();
    // Sets the default clip, not the list, and leaves playAutomatically untouched, so no call to
    // Play is needed.
    animation->clip = Clip("Spin", 0, 1, WrapMode::Loop);
    RunFrames(1);
    EXPECT_TRUE(animation->IsPlaying("Spin"));
}

TEST_F(AnimationTest, AClipIsReadFromItsAssetFileWithKeysPutInTimeOrder) {
    UseAssets(VELMORA_TEST_DATA "/Assets");
    Ref<AnimationClip> clip = Resources::Load<AnimationClip>("Clips/Bob");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_FALSE(clip->tracks[0].scale);
    EXPECT_EQ(clip->Length(), 2);
    // Sampled straight from the track, with no Animation component or frame involved.
    EXPECT_TRUE(VecNear(clip->tracks[0].Sample(1.5f).position, {0, 0.5f, 0}));
}

} // namespace
