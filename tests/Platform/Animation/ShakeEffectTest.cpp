// The holder's shake: jitter within the magnitude, rotation untouched, the rest position always restored.
#include <vector>

#include "../Math/MathExpect.h"
#include "Platform/Animation/ShakeEffect.h"
#include "Platform/Runtime/Random.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Engine::Testing::VecNear;

namespace {

// Starts shakes it owns, the way the candy controller does.
class ShakeCaller : public ScriptComponent {};

// Shakes a holder object with routines that a second object, the caller, usually runs, and checks
// that the holder ends exactly at rest. Keeping the two apart lets a test switch off the caller or
// destroy the holder while the other stays.
class ShakeEffectTest : public Testing::HeadlessWorld {
protected:
    ShakeEffectTest() {
        // At 0.05 s a frame, a shake of 0.25 s lasts five frames.
        backend.SetFrameTime(0.05f);
        holder = SceneObject::Create("Holder");
        holder->transform().SetLocalPosition(rest);
        // A rotation other than zero would reveal a shake that resets it.
        holder->transform().SetLocalEulerAngles({10, 20, 0});
        shaker = holder->AddComponent<ShakeEffect>();
        caller = SceneObject::Create("Controller")->AddComponent<ShakeCaller>();
    }
    Vec3 Position() const { return holder->transform().LocalPosition(); }

    const Vec3 rest{1, 2, -10};
    Ref<SceneObject> holder;
    Ref<ShakeEffect> shaker;
    Ref<ShakeCaller> caller;
};

TEST_F(ShakeEffectTest, TheHolderJittersWithinTheMagnitudeForTheDurationThenReturnsToRest) {
    caller->StartRoutine(shaker->Shake(0.25f, 0.5f));
    int moved = 0;
    // The checks come before each frame, so the first pass already expects the shake to have begun
    // when the routine was started.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_TRUE(shaker->IsShaking());
        EXPECT_LE(Vec3::Distance(Position(), rest), 0.5f + 1e-5f);
        if (!VecNear(Position(), rest)) ++moved;
        EXPECT_TRUE(Testing::SameRotation(holder->transform().LocalRotation(), Quat::Euler(10, 20, 0)));
        RunFrames(1);
    }
    // One of the four random offsets may fall too close to rest to count as a move.
    EXPECT_GE(moved, 3);
    RunFrames(2);
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(Position(), rest);
}

TEST_F(ShakeEffectTest, OverlappingShakesEndAtTheFirstRestPosition) {
    caller->StartRoutine(shaker->Shake(0.25f, 0.3f));
    RunFrames(2);
    shaker->StartShake(0.25f); // begins while the holder is off its rest
    // Five frames have passed, 0.25 s, so the first shake is over; the second began at 0.1 s and
    // runs until about 0.35 s.
    RunFrames(3);
    EXPECT_TRUE(shaker->IsShaking()) << "the second shake outlasts the first";
    RunFrames(4);
    EXPECT_EQ(Position(), rest);
}

TEST_F(ShakeEffectTest, AShakeStoppedWithItsOwnerStillRestoresTheHolder) {
    // Ten seconds are far more than the test runs, so only switching off the caller can end this
    // shake.
    caller->StartRoutine(shaker->Shake(10, 0.3f));
    RunFrames(2);
    caller->sceneObject().SetActive(false);
    // No frame runs in between, so the holder has to be restored during the deactivation itself.
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(Position(), rest);
}

TEST_F(ShakeEffectTest, TheJitterRepeatsWithTheSameSeed) {
    auto record = [&] {
        Random::Seed(42);
        std::vector<Vec3> positions;
        caller->StartRoutine(shaker->Shake(0.2f, 1));
        for (int i = 0; i < 3; ++i) {
            positions.push_back(Position());
            RunFrames(1);
        }
        // Six frames in all outlast the 0.2 s shake, so the second recording starts with the
        // holder at rest again.
        RunFrames(3);
        return positions;
    };
    const std::vector<Vec3> first = record();
    const std::vector<Vec3> second = record();
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]);
}

TEST_F(ShakeEffectTest, AShakeOutlivingItsEffectEndsQuietly) {
    caller->StartRoutine(shaker->Shake(1, 0.3f));
    RunFrames(1);
    // The caller lives on another object, so its routine goes on for three frames after the effect
    // is gone.
    DestroyImmediate(holder);
    RunFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Exception), 0u);
}

} // namespace
