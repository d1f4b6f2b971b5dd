// The kit's cameras: the orbit camera's input, limits and zoom, the chase camera, and the rig shake.
#include <gtest/gtest.h>

#include "Gameplay/Kit/CameraShake.h"
#include "Gameplay/Kit/CameraShakeTrigger.h"
#include "Gameplay/Kit/Follower.h"
#include "Gameplay/Kit/MouseLook.h"
#include "Gameplay/Kit/OrbitalCamera.h"
#include "Platform/Animation/VirtualCamera.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Math/Quat.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Runtime/World.h"
#include "Support/HeadlessWorld.h"

using Engine::KeyCode;
using Engine::Quat;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;
using Game::Scripts::Play::CameraShake;
using Game::Scripts::Play::Follower;

namespace {

TEST(ClampAngle, WrapsOneTurnThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    for (const Case& c : {Case{-400, -360, 360, -40}, Case{100, -60, 60, 60}, Case{370, -360, 360, 10},
                          Case{-10, -20, 80, -10}, Case{-730, -360, 360, -360}, Case{350, -20, 80, 80}}) {
        EXPECT_FLOAT_EQ(OrbitalCamera::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
        EXPECT_FLOAT_EQ(MouseLook::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

class OrbitalCameraTest : public Engine::Testing::HeadlessWorld {
protected:
    OrbitalCameraTest() {
        backend.SetFrameTime(0.02f);
        centre = &SceneObject::Create("Centre")->transform();
        camera = SceneObject::Create("Camera")->AddComponent<OrbitalCamera>();
        camera->target = centre;
        camera->SmoothSpeed = 1; // lands on the wanted pose each step
    }
    // One frame with the mouse moved by `delta` pixels ("Mouse X"/"Mouse Y" are a tenth of that).
    void MoveMouse(Vec2 delta) {
        mouse = mouse + delta;
        backend.MouseMove(mouse);
        RunFrames(1);
    }
    float Pitch() const {
        const float pitch = camera->transform().EulerAngles().x;
        return pitch > 180 ? pitch - 360 : pitch;
    }

    Transform* centre = nullptr;
    Ref<OrbitalCamera> camera;
    Vec2 mouse{500, 500};
};

TEST_F(OrbitalCameraTest, TheMouseOrbitsOnlyWhileTheMoveInputIsHeldUnlessInputIsNotRequired) {
    MoveMouse({0, 0});
    const Quat start = camera->transform().Rotation();
    MoveMouse({50, 0});
    EXPECT_TRUE(Quat::Approximately(camera->transform().Rotation(), start)) << "right button not held";

    backend.MouseDown(1);
    MoveMouse({50, 0}); // 5 x 15 x 5 x 0.02 = 7.5 degrees of yaw
    EXPECT_NEAR(camera->transform().EulerAngles().y, 7.5f, 0.05f);
    backend.MouseUp(1);
    RunFrames(1);

    camera->UseInput = false;
    MoveMouse({50, 0});
    EXPECT_NEAR(camera->transform().EulerAngles().y, 15, 0.05f);
    // Orbiting keeps the distance: the camera sits 5 back from the centre along its view.
    EXPECT_TRUE(
        Vec3::Approximately(camera->transform().Position(), -camera->transform().Forward() * 5, 1e-3f));
}

TEST_F(OrbitalCameraTest, ContentNamesTheMouseButtonThatOrbits) {
    Ref<SceneObject> loaded = LoadText(R"({"template": {"name": "Orbit", "components": [
        {"type": "OrbitalCamera", "fields": {"MoveInput": "Middle", "SmoothSpeed": 1}}]}})");
    ASSERT_TRUE(loaded);
    camera = loaded->GetComponent<OrbitalCamera>();
    camera->target = centre;
    MoveMouse({0, 0});
    backend.MouseDown(1);
    MoveMouse({50, 0});
    EXPECT_NEAR(camera->transform().EulerAngles().y, 0, 0.05f) << "the right button no longer orbits";
    backend.MouseUp(1);
    backend.MouseDown(2);
    MoveMouse({50, 0});
    EXPECT_NEAR(camera->transform().EulerAngles().y, 7.5f, 0.05f);
}

TEST_F(OrbitalCameraTest, PitchStopsAtTheUpperLimitAndAStartLookingUpStaysAsItIs) {
    camera->transform().SetRotation(Quat::Euler(-10, 0, 0)); // reads back as 350
    RunFrames(1);
    EXPECT_NEAR(Pitch(), -10, 0.05f) << "a start slightly upwards is not thrown to the far limit";

    camera->UseInput = false;
    MoveMouse({0, -1000}); // asks for 100 x 100 x 0.02 = 200 degrees down
    EXPECT_NEAR(Pitch(), 80, 0.05f);
}

TEST_F(OrbitalCameraTest, ZoomByTheWheelPlainAndSmart) {
    struct Case {
        bool smart;
        float distance, wheel, expected;
    };
    // Plain: 5 per notch within [0.5, 15]. Smart: wheel x D^3 x 0.2 within [1.1, 5].
    for (const Case& c : {Case{false, 8, 1, 3}, Case{false, 3, 1, 0.5f}, Case{false, 14, -1, 15},
                          Case{true, 2, 1, 1.1f}, Case{true, 2, -1, 3.6f}, Case{true, 4, -1, 5}}) {
        camera->SmartZoom = c.smart;
        camera->distance = c.distance;
        RunFrames(1); // the camera settles at that distance
        backend.Scroll({0, c.wheel * 10});
        RunFrames(1);
        EXPECT_NEAR(camera->distance, c.expected, 1e-4f) << "smart " << c.smart << " from " << c.distance;
    }
    // Without a scroll the smart zoom leaves even a distance outside its bounds alone.
    camera->SmartZoom = true;
    for (float outside : {8.0f, 0.5f}) {
        camera->distance = outside;
        RunFrames(2);
        EXPECT_FLOAT_EQ(camera->distance, outside);
    }
    // The case the smart zoom is tuned by: distance 2, a tenth of a notch, 0.16 nearer.
    camera->SmartZoom = true;
    camera->distance = 2;
    RunFrames(1);
    backend.Scroll({0, 1});
    RunFrames(1);
    EXPECT_NEAR(camera->distance, 1.84f, 1e-4f);
}

// The blend factor is clamped: a SmoothSpeed above 1 lands on the pose, it never overshoots it.
TEST_F(OrbitalCameraTest, ASmoothSpeedAboveOneLandsOnThePoseWithoutOvershooting) {
    camera->SmoothSpeed = 3;
    RunFrames(2);
    EXPECT_TRUE(Vec3::Approximately(camera->transform().Position(), Vec3{0, 0, -5}, 1e-4f))
        << camera->transform().Position().ToString();
}

// In the physics step the zoom is always the plain one, whatever SmartZoom says.
TEST_F(OrbitalCameraTest, InPhysicsModeTheZoomIsPlainEvenWhenSmartIsOn) {
    camera->UsingRigidbody = true;
    camera->SmartZoom = true;
    camera->distance = 8;
    RunFrames(1);
    backend.Scroll({0, 10});
    RunFrames(1); // one 0.02 s frame: one physics step
    EXPECT_NEAR(camera->distance, 3, 1e-4f);
}

TEST_F(OrbitalCameraTest, WithoutATargetItOrbitsANewCentreAndInPhysicsModeItMovesInTheSteps) {
    Ref<OrbitalCamera> loose = SceneObject::Create("Loose")->AddComponent<OrbitalCamera>();
    loose->UsingRigidbody = true;
    loose->SmoothSpeed = 1;
    RunFrames(1);
    ASSERT_TRUE(loose->target);
    EXPECT_EQ(loose->target->sceneObject().Name(), "CamCenter");
    EXPECT_TRUE(Vec3::Approximately(loose->transform().Position(), {0, 0, -5}, 1e-3f));
    loose->target->SetPosition({0, 0, 10});
    backend.SetFrameTime(0.005f); // a frame without a physics step leaves it where it is
    RunFrames(1);
    EXPECT_TRUE(Vec3::Approximately(loose->transform().Position(), {0, 0, -5}, 1e-3f));
    backend.SetFrameTime(0.02f);
    RunFrames(1);
    EXPECT_TRUE(Vec3::Approximately(loose->transform().Position(), {0, 0, 5}, 1e-3f));
}

TEST_F(OrbitalCameraTest, SpaceFiresATestBallOnlyWhenShootingIsAllowed) {
    auto balls = [] {
        size_t count = 0;
        for (const auto& root : Engine::World::Current().ActiveScene().Roots())
            count += root->GetComponent<Engine::Rigidbody>() ? 1 : 0;
        return count;
    };
    for (bool allowed : {false, true}) {
        camera->AllowShooting = allowed;
        backend.KeyDown(KeyCode::Space);
        RunFrames(1);
        backend.KeyUp(KeyCode::Space);
        RunFrames(1);
    }
    EXPECT_EQ(balls(), 1u);
    for (const auto& root : Engine::World::Current().ActiveScene().Roots())
        if (root->GetComponent<Engine::Rigidbody>()) {
            EXPECT_TRUE(Vec3::Approximately(root->transform().LocalScale(), Vec3::One() / 6, 1e-5f));
        }
    RunSeconds(5.1f);
    EXPECT_EQ(balls(), 0u) << "gone after 5 s";
}

class FollowerTest : public Engine::Testing::HeadlessWorld {};

TEST_F(FollowerTest, ClosesTheGapBySpeedPerFrameAndLooksAtTheTarget) {
    Transform& target = SceneObject::Create("Target")->transform();
    target.SetPosition({3, 0, 4});
    Ref<SceneObject> holder = SceneObject::Create("Camera");
    Ref<Follower> follower = holder->AddComponent<Follower>();
    follower->target = &target;
    RunFrames(1);
    EXPECT_TRUE(Vec3::Approximately(holder->transform().Position(), {3, 2, -6}, 1e-4f)) << "rigid by default";
    EXPECT_TRUE(Vec3::Approximately(holder->transform().Forward(), Vec3{0, -2, 10}.Normalized(), 1e-4f));

    // The same follower read from content with half speed: half the gap each frame.
    Ref<SceneObject> loaded = LoadText(R"({"template": {"name": "Chase", "components": [
        {"type": "Follower", "fields": {"speed": 0.5, "offset": [0, 0, -2], "lookTarget": false}}]}})");
    loaded->GetComponent<Follower>()->target = &target;
    RunFrames(1);
    EXPECT_TRUE(Vec3::Approximately(loaded->transform().Position(), {1.5f, 0, 1}, 1e-4f));
    RunFrames(1);
    EXPECT_TRUE(Vec3::Approximately(loaded->transform().Position(), {2.25f, 0, 1.5f}, 1e-4f));

    follower->target = {};
    RunFrames(1); // no target: nothing happens, nothing fails
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception) + log.Count(Engine::LogLevel::Error), 0u);
}

// The finish blend is per second: three quarters of the frame time of the way to a 12 degree pitch.
TEST_F(FollowerTest, TheFinishPoseIsApproachedAtThreeQuartersOfTheFrameTime) {
    Transform& target = SceneObject::Create("Target")->transform();
    Ref<SceneObject> loaded = LoadText(R"({"template": {"name": "Chase", "components": [
        {"type": "Follower", "fields": {"lookTarget": false, "finish": true}}]}})");
    loaded->GetComponent<Follower>()->target = &target;
    RunFrames(1);
    EXPECT_NEAR(loaded->transform().EulerAngles().x, 12 * 0.75f / 60, 0.01f);
    RunSeconds(10);
    EXPECT_NEAR(loaded->transform().EulerAngles().x, 12, 0.01f);
}

class CameraShakeTest : public Engine::Testing::HeadlessWorld {
protected:
    CameraShakeTest() {
        backend.SetFrameTime(0.25f);
        Ref<SceneObject> rig = SceneObject::Create("Rig");
        noise = rig->AddComponent<Engine::VirtualCamera>();
        rig->AddComponent<CameraShake>();
    }
    Ref<Engine::VirtualCamera> noise;
};

TEST_F(CameraShakeTest, GainsFallLinearlyToZeroOverTheShake) {
    RunFrames(1);
    CameraShake::Instance().ShakeCamera(3, 2, 1);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 2);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 3);
    for (float left : {0.75f, 0.5f, 0.25f, 0.0f}) {
        RunFrames(1);
        EXPECT_NEAR(noise->amplitudeGain, 2 * left, 1e-5f);
        EXPECT_NEAR(noise->frequencyGain, 3 * left, 1e-5f);
    }
    RunFrames(2);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0);
}

// A last frame longer than the time left takes the gains to exactly 0, never below.
TEST_F(CameraShakeTest, AFrameThatOvershootsTheEndLeavesTheGainsAtZero) {
    RunFrames(1);
    CameraShake::Instance().ShakeCamera(3, 2, 0.6f);
    RunFrames(2); // 0.1 s left
    EXPECT_NEAR(noise->amplitudeGain, 2 * 0.1f / 0.6f, 1e-5f);
    RunFrames(1); // 0.15 s past the end
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 0);
}

TEST_F(CameraShakeTest, ATriggerShakesWithItsOwnFrequencyIntensityAndTime) {
    RunFrames(1);
    Ref<Game::Scripts::Play::CameraShakeTrigger> trigger =
        SceneObject::Create("Trigger")->AddComponent<Game::Scripts::Play::CameraShakeTrigger>();
    trigger->frequency = 3;
    trigger->intensity = 2;
    trigger->time = 1;
    trigger->Shake();
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 2);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 3);
    RunFrames(1);
    EXPECT_NEAR(noise->amplitudeGain, 2 * 0.75f, 1e-5f);
}

TEST_F(CameraShakeTest, AShakeOfNoLengthKeepsTheGainsRaised) {
    for (float time : {0.0f, -1.0f}) {
        CameraShake::Instance().ShakeCamera(1, 4, time);
        RunFrames(3);
        EXPECT_FLOAT_EQ(noise->amplitudeGain, 4) << time;
    }
}

TEST_F(CameraShakeTest, TheShakeGoesWithItsSceneAndTheNextScenesOwnTakesOver) {
    world.reset(); // start without the fixture's rig
    world = std::make_unique<Engine::World>();
    UseAssets(VELMORA_TEST_DATA "/ShakeAssets");
    ASSERT_TRUE(world->Scenes().LoadNow(0));
    EXPECT_EQ(CameraShake::Instance().sceneObject().Name(), "FirstRig");
    ASSERT_TRUE(world->Scenes().LoadNow(1));
    EXPECT_EQ(CameraShake::Instance().sceneObject().Name(), "SecondRig");
    EXPECT_EQ(world->FindObject("FirstRig"), nullptr);
}

} // namespace
