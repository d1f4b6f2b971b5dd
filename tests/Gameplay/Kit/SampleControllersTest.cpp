// The sample controllers driven by scripted keys, scroll and mouse.
#include <cmath>

#include <gtest/gtest.h>

#include "Gameplay/Kit/BallController.h"
#include "Gameplay/Kit/CarController.h"
#include "Gameplay/Kit/CursorAdministration.h"
#include "Gameplay/Kit/FpsMovement.h"
#include "Gameplay/Kit/MouseLook.h"
#include "Gameplay/Kit/ObjectPooler.h"
#include "Gameplay/Kit/ThirdPersonMovement.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Content/Resources.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/WheelCollider.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Runtime/World.h"
#include "Support/HeadlessWorld.h"

using Engine::KeyCode;
using Engine::LogLevel;
using Engine::Quat;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Vec2;
using Engine::Vec3;

namespace {

class SampleControllersTest : public Engine::Testing::HeadlessWorld {
protected:
    // The expected steps and angles below are worked out for frames of 1/60 s.
    SampleControllersTest() { backend.SetFrameTime(1.0f / 60); }
    // The key goes up after the last frame, so the controllers see the release only when the
    // caller runs another one.
    void Hold(KeyCode key, int frames) {
        backend.KeyDown(key);
        RunFrames(frames);
        backend.KeyUp(key);
    }
};

TEST_F(SampleControllersTest, FpsMovementCarriesTheVerticalStepOverShrinkingItEachFrame) {
    Ref<SceneObject> walker = SceneObject::Create("Walker");
    walker->transform().SetPosition({0, 1, 0});
    // Without gravity, changes in height come from the controller alone.
    walker->AddComponent<Engine::Rigidbody>()->useGravity = false;
    Ref<FpsMovement> movement = walker->AddComponent<FpsMovement>();
    // The first frame takes the start position as the step, so its height 1 gives the first lift.
    float lifted = 0;
    // Each frame keeps a tenth of the step before: 1 becomes 0.1, then 0.01, then 0.001. Together
    // they lift the walker by 0.111, and the ten frames after that add too little to matter.
    for (float step : {0.1f, 0.01f, 0.001f}) {
        RunFrames(1);
        lifted += step;
        EXPECT_NEAR(movement->moveDirection.y, step, 1e-6f);
        EXPECT_NEAR(walker->transform().Position().y, 1 + lifted, 1e-5f);
    }
    RunFrames(10);
    EXPECT_NEAR(walker->transform().Position().y, 1.111f, 1e-3f);

    // Flying, Space climbs (and C sinks) by speed x frame time a frame on top of the carried part.
    movement->fly = true;
    const float before = walker->transform().Position().y;
    Hold(KeyCode::Space, 2);
    // The first frame climbs 0.1. The second climbs 0.1 again plus a tenth of the first step, 0.11
    // in all.
    EXPECT_NEAR(walker->transform().Position().y - before, 0.1f + 0.11f, 1e-4f);
    RunFrames(30); // the carried climb dies away
    const float hovering = walker->transform().Position().y;
    Hold(KeyCode::C, 2);
    EXPECT_NEAR(walker->transform().Position().y - hovering, -(0.1f + 0.11f), 1e-3f);
}

TEST_F(SampleControllersTest, ThirdPersonMovementIgnoresPullingBackAndIdlesWhenReleased) {
    // Hands the clip over to the world's resources and returns a reference to it there. The clip
    // loops, so it is still playing after a hold of many frames. A clip added as "Kit/Idle" is
    // played as "Idle".
    auto clip = [&](const char* name) {
        auto made = std::make_unique<Engine::AnimationClip>();
        made->length = 1;
        made->wrapMode = Engine::WrapMode::Loop;
        return Ref<Engine::AnimationClip>(
            &static_cast<Engine::AnimationClip&>(world->Resources().Add(name, std::move(made))));
    };
    Ref<SceneObject> hiker = SceneObject::Create("Hiker");
    hiker->AddComponent<Engine::Rigidbody>()->useGravity = false;
    // The Animation sits on a child and is never assigned to the movement, which has to find it
    // from the hiker.
    Ref<SceneObject> body = SceneObject::Create("Body", &hiker->transform());
    Ref<Engine::Animation> animation = body->AddComponent<Engine::Animation>();
    Ref<ThirdPersonMovement> movement = hiker->AddComponent<ThirdPersonMovement>();
    movement->mainCamera = &SceneObject::Create("Camera")->transform();
    movement->IdleAnim = clip("Kit/Idle");
    movement->WalkingAnim = clip("Kit/Walk");
    animation->clips = {movement->IdleAnim, movement->WalkingAnim};
    RunFrames(1);
    EXPECT_TRUE(animation->IsPlaying("Idle")) << "standing still";

    Hold(KeyCode::UpArrow, 30);
    EXPECT_TRUE(animation->IsPlaying("Walk"));
    EXPECT_GT(hiker->transform().Position().z, 0.5f);
    // No frame has run since the key went up, so pressing Down next takes the input from forward
    // to back without a pause between.
    const Vec3 stopped = hiker->transform().Position();

    backend.KeyDown(KeyCode::DownArrow); // straight from forward to back
    RunFrames(20);
    EXPECT_EQ(hiker->transform().Position(), stopped) << "no walking backwards";
    // A full weight shows that not even a cross-fade to Idle has begun.
    EXPECT_FLOAT_EQ(animation->Weight("Walk"), 1) << "no change of clip";
    backend.KeyUp(KeyCode::DownArrow);
    RunFrames(40);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    EXPECT_EQ(hiker->transform().Position(), stopped);

    // Each walking step turns a twentieth of the way (as a blend of rotations) towards the camera's view.
    movement->mainCamera->SetRotation(Quat::Euler(0, 90, 0));
    Hold(KeyCode::UpArrow, 1);
    // Blending the rotations linearly by 0.05 and normalising gives 2 x atan(0.0354 / 0.9854), or
    // 4.11 degrees. An even share of the 90 would be 4.5, so this tells the two ways of turning
    // apart.
    EXPECT_NEAR(hiker->transform().EulerAngles().y, 4.11f, 0.1f);
}

TEST_F(SampleControllersTest, CarControllerBrakesOnlyAboveTheTinyJumpThreshold) {
    Ref<SceneObject> car = SceneObject::Create("Car");
    car->AddComponent<Engine::BoxCollider>()->size = {2, 0.5f, 4};
    car->AddComponent<Engine::Rigidbody>()->mass = 800;
    Dot_Truck axle;
    axle.leftWheel = SceneObject::Create("WheelL", &car->transform())->AddComponent<Engine::WheelCollider>();
    axle.rightWheel = SceneObject::Create("WheelR", &car->transform())->AddComponent<Engine::WheelCollider>();
    axle.leftWheelMesh = SceneObject::Create("MeshL");
    axle.rightWheelMesh = SceneObject::Create("MeshR");
    axle.motor = axle.steering = axle.reverseTurn = true;
    Ref<CarController> controller = car->AddComponent<CarController>();
    // The list gets a copy of the axle, but its references point to the same wheels and meshes, so
    // the test can go on reading them through its own axle.
    controller->truck_Infos = {axle};
    controller->maxMotorTorque = 300;
    controller->maxSteeringAngle = 30;
    // "Jump" read from the scroll wheel, so that a test can give it any small value.
    Engine::InputAxis jump;
    jump.name = "Jump";
    jump.source = Engine::InputAxis::Source::MouseScroll;
    jump.sensitivity = 0.001f;
    world->GetInput().SetAxis(jump);
    struct Case {
        float scroll, brake;
    };
    // Scrolls of 1 and 2 read as 0.001 and 0.002. The first must not brake and the second must, so
    // the threshold lies between them. The full brake is as strong as maxMotorTorque, 300.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 300}}) {
        backend.Scroll({0, c.scroll});
        RunFrames(1);
        EXPECT_FLOAT_EQ(axle.leftWheel->brakeTorque, c.brake) << "Jump " << c.scroll * 0.001f;
        EXPECT_FLOAT_EQ(axle.rightWheel->brakeTorque, c.brake);
    }
    backend.KeyDown(KeyCode::RightArrow);
    // Held for half a second so that the steering axis has reached its full value; only then is
    // the angle the whole maxSteeringAngle.
    RunFrames(30);
    EXPECT_FLOAT_EQ(axle.leftWheel->steerAngle, -30) << "a reversed axle turns against the stick";
    Vec3 position;
    Quat rotation;
    axle.leftWheel->GetWorldPose(position, rotation);
    // The mesh has to follow the pose the wheel reports, not the place where the wheel object was
    // created.
    EXPECT_EQ(axle.leftWheelMesh->transform().Position(), position);
}

TEST_F(SampleControllersTest, MouseLookOnClickKeepsEasingTowardsTheLastGoalWithoutTheKey) {
    Ref<SceneObject> head = SceneObject::Create("Head");
    Ref<MouseLook> look = head->AddComponent<MouseLook>();
    look->OnClick = true;
    RunFrames(1);
    Vec2 mouse{100, 100};
    // Moves the mouse to a known point while the button is still up, so that the next move is a
    // change of exactly 20.
    backend.MouseMove(mouse);
    RunFrames(1);
    backend.MouseDown(2);
    mouse = mouse + Vec2{20, 0}; // 2 x 15 = 30 degrees of yaw asked for
    backend.MouseMove(mouse);
    RunFrames(1);
    backend.MouseUp(2);
    const Quat goal = Quat::AngleAxis(30, Vec3::Up());
    float last = Quat::Angle(head->transform().LocalRotation(), goal);
    // 5 / 60 is a twelfth of the way, so 27.5 of the 30 degrees are left after this frame.
    EXPECT_NEAR(last, 30 * (1 - 5.0f / 60), 0.3f) << "eased by 5 x the frame time";
    // Each frame leaves 11/12 of the angle, and 27.5 x (11/12)^40 is about 0.85 degrees, just
    // under the limit checked at the end.
    for (int frame = 0; frame < 40; ++frame) {
        mouse = mouse + Vec2{20, 0}; // not read: the key is up
        backend.MouseMove(mouse);
        RunFrames(1);
        const float now = Quat::Angle(head->transform().LocalRotation(), goal);
        // If the moves made without the button were read, the goal would run on by 30 degrees a
        // frame and the angle would grow.
        EXPECT_LE(now, last + 1e-4f);
        last = now;
    }
    EXPECT_LT(last, 1.0f);
}

TEST_F(SampleControllersTest, AMissingReferenceFailsThatCallOnlyAndTheNextFrameTriesAgain) {
    Ref<BallController> ball = SceneObject::Create("Ball")->AddComponent<BallController>();
    Ref<CarController> car = SceneObject::Create("Car")->AddComponent<CarController>();
    // The entry is there but its wheel references are unset, so the controller fails on use in
    // each frame.
    car->truck_Infos.resize(1); // an axle without wheels
    // An exception ends only the call that threw it: it is logged under the component and object,
    // the other component still runs, and both are called again in the next frame.
    RunFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Exception), 4u) << "two components, two frames";
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Null reference"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "BallController.OnFrame of Ball"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "CarController.OnFrame of Car"));
    // A camera and a body mend the ball.
    Ref<SceneObject> camera = SceneObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Engine::Camera>();
    ball->rigid = ball->sceneObject().AddComponent<Engine::Rigidbody>();
    // The four entries from before are dropped, so the count below covers the mended frame alone.
    log.Clear();
    RunFrames(1);
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u) << "only the car still fails";
}

// The ball rolls the way the camera looks. With the camera turned to +x, Up spins it about the camera's right
// (-z) and Right about the camera's back (-x), each in proportion to its speed; a click hops it.
TEST_F(SampleControllersTest, TheBallRollsAlongTheViewAndHopsOnAClick) {
    Ref<SceneObject> camera = SceneObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Engine::Camera>();
    camera->transform().SetRotation(Quat::Euler(0, 90, 0));
    // Makes a ball with a body and no gravity, so its vertical velocity stays at zero until
    // something pushes it.
    auto roller = [](const char* name, float speed) {
        Ref<BallController> ball = SceneObject::Create(name)->AddComponent<BallController>();
        ball->rigid = ball->sceneObject().AddComponent<Engine::Rigidbody>();
        ball->rigid->useGravity = false;
        ball->speed = speed;
        return ball;
    };
    Ref<BallController> fast = roller("Fast", 8), slow = roller("Slow", 4);
    slow->transform().SetPosition({0, 0, 10});
    RunFrames(1);
    Hold(KeyCode::UpArrow, 10);
    // Copied now, because the spin is cleared before the second key is tried.
    const Vec3 spin = fast->rigid->AngularVelocity();
    EXPECT_LT(spin.z, -1e-3f);
    EXPECT_NEAR(spin.x, 0, 1e-4f);
    // Speeds 8 and 4 under the same input should give spins of two to one.
    EXPECT_NEAR(spin.z, 2 * slow->rigid->AngularVelocity().z, std::abs(spin.z) * 0.01f);
    RunFrames(60); // the Vertical axis dies away
    // Takes away what Up left behind, so the spin about x below comes from Right alone.
    fast->rigid->SetAngularVelocity({});
    Hold(KeyCode::RightArrow, 10);
    EXPECT_LT(fast->rigid->AngularVelocity().x, -1e-3f);
    // The ball has no vertical velocity before the click, so the upward one measured afterwards is
    // the hop.
    EXPECT_NEAR(fast->rigid->Velocity().y, 0, 1e-4f);
    backend.MouseDown(0);
    RunFrames(1);
    backend.MouseUp(0);
    RunFrames(1);
    EXPECT_GT(fast->rigid->Velocity().y, 0.1f);
}

TEST_F(SampleControllersTest, TheCursorTakesItsVisibilityAndLockEveryFrame) {
    Ref<CursorAdministration> cursor = SceneObject::Create("Cursor")->AddComponent<CursorAdministration>();
    // The two fields always get opposite values, so a controller that mixed them up would fail in
    // both rounds. They are changed between frames and nothing is told of it; the next frame picks
    // them up.
    for (const bool locked : {true, false}) {
        cursor->Locked = locked;
        cursor->Visibility = !locked;
        RunFrames(1);
        EXPECT_EQ(Engine::Input::CursorLockState(),
                  locked ? Engine::CursorLockMode::Locked : Engine::CursorLockMode::None);
        EXPECT_EQ(Engine::Input::CursorVisible(), !locked);
    }
}

TEST_F(SampleControllersTest, ACarWithoutAxlesAndAPoolItemWithoutTemplateAreReportedAtLoad) {
    SceneObject::Create("Car")->AddComponent<CarController>();
    Ref<ObjectPooler> pool = SceneObject::Create("Pool")->AddComponent<ObjectPooler>();
    // Adds one default item, which has no template. The car's list is left empty, which brings a
    // warning; the axle without wheels in the earlier test brings an exception in each frame
    // instead.
    pool->itemsToPool.resize(1);
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Car (CarController): truck_Infos lists no axle"));
    EXPECT_TRUE(log.Contains("Pool (ObjectPooler): item 0 of itemsToPool has no objectToPool"));
}

} // namespace
