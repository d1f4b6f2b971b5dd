// The kit's movement and rotation toolboxes driven by a scripted joystick and finger.
#include <cmath>

#include <gtest/gtest.h>

#include "Gameplay/Kit/DemoMovement.h"
#include "Gameplay/Kit/MMovement.h"
#include "Gameplay/Kit/MRotation.h"
#include "Gameplay/Kit/MovementType.h"
#include "Gameplay/Kit/RotationType.h"
#include "Platform/Content/EnumRegistry.h"
#include "Platform/Math/Quat.h"
#include "Platform/Runtime/Time.h"
#include "Platform/UI/Joystick.h"
#include "Platform/UI/UIScene.h"

using Engine::Quat;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// The one frame length the expected numbers rest on. Speeds are multiplied by it, so dividing a
// factor by it gives that share of the turn in a single frame.
constexpr float FrameTime = 0.02f;
// A 200-unit stick centred at (300, 300); the finger that steers it is finger 1.
const Vec2 stickCentre{300, 300};

// Sets up a joystick, a bare object to move and both toolboxes. The toolboxes are reached through
// Instance() and keep the joystick between calls, so a test only has to steer the stick and call
// them.
class MovementTest : public Engine::Testing::UIScene {
protected:
    MovementTest() {
        backend.SetFrameTime(FrameTime);
        // The corner at (200, 200) and the side of 200 put the centre at (300, 300); stickCentre
        // has to agree with this rectangle.
        Ref<SceneObject> stick = Element("Movement", {200, 200, 200, 200});
        stick->AddComponent<Engine::Image>();
        stick->AddComponent<Engine::Joystick>();
        mover = &SceneObject::Create("Mover")->transform();
        // Each toolbox holds a joystick reference of its own, so both are initialised. Without
        // these calls MoveTranslate and RotateWithJoystick throw, as the last test checks.
        MMovement::Instance().InitializeInputManager();
        MMovement::Instance().InitializeJoystick();
        MRotation::Instance().InitializeInputManager();
        MRotation::Instance().InitializeJoystick();
        RunFrames(1);
    }

    // Holds the stick at `axes` (each in -1..1) for the frame that follows.
    void Stick(Vec2 axes) {
        // Only the first call presses; later ones drag the finger that is already down. An axis of
        // 1 is 100 units from the centre, so {-0.6, 0.8} puts the finger at (240, 380).
        if (!held) Press(stickCentre, 1);
        held = true;
        Drag(stickCentre + axes * 100, 1);
    }
    // Does nothing when the stick is not held. Clearing the flag makes the next Stick call press
    // again.
    void ReleaseStick() {
        if (held) Release(stickCentre, 1);
        held = false;
    }

    static float Yaw(const Transform& transform) { return transform.EulerAngles().y; }
    static Quat YawRotation(float degrees) { return Quat::Euler(0, degrees, 0); }

    Transform* mover = nullptr;
    bool held = false;
};

TEST_F(MovementTest, TheTypesAreNamedForContent) {
    EXPECT_EQ(Engine::EnumRegistry<MovementType>::FromName("moveForward"), MovementType::moveForward);
    EXPECT_EQ(Engine::EnumRegistry<RotationType>::FromName("rotateWithTouch"), RotationType::rotateWithTouch);
}

TEST_F(MovementTest, MoveTranslateFollowsTheStickInWorldSpaceWhateverTheRotation) {
    // At this yaw a step along the mover's own axes would miss the expected result in each case
    // below.
    mover->SetRotation(YawRotation(137));
    // Stick y becomes world z and the height stays. The third case has length 1 (0.36 + 0.64), so
    // it is a full deflection too.
    struct Case {
        Vec2 axes;
        Vec3 moved;
    };
    // Speed 50 over a 0.02 s frame: one unit per frame at full deflection.
    for (const Case& c :
         {Case{{1, 0}, {1, 0, 0}}, Case{{0, -1}, {0, 0, -1}}, Case{{-0.6f, 0.8f}, {-0.6f, 0, 0.8f}}}) {
        Stick(c.axes);
        // The mover is not put back between cases, so only the difference made by one call is
        // compared.
        const Vec3 before = mover->Position();
        MMovement::Instance().MoveTranslate(*mover, 50);
        EXPECT_TRUE(Vec3::Approximately(mover->Position() - before, c.moved, 1e-4f))
            << c.axes.x << ", " << c.axes.y << " moved " << (mover->Position() - before).ToString();
    }
    ReleaseStick();
    const Vec3 before = mover->Position();
    MMovement::Instance().MoveTranslate(*mover, 50);
    EXPECT_EQ(mover->Position(), before) << "a centred stick stays";
}

// The demo walker moves and turns through the toolboxes its types name, and through no other.
TEST_F(MovementTest, TheDemoWalkerUsesOnlyTheToolboxesItsTypesName) {
    Ref<DemoMovement> demo = SceneObject::Create("Demo")->AddComponent<DemoMovement>();
    demo->movementType = MovementType::moveForward;
    demo->rotationType = RotationType::rotateWithTouch;
    demo->moveSpeed = 50;
    demo->rotateSpeed = 0; // a touch turn by a factor of 0 keeps the rotation
    demo->transform().SetRotation(YawRotation(30));
    // Joystick movement would add one unit of x (50 x 0.02) and joystick turning would snap the
    // yaw to 90. Position zero and yaw 30 therefore show that neither ran.
    Stick({1, 0});
    RunFrames(1);
    EXPECT_EQ(demo->transform().Position(), Vec3::Zero());
    EXPECT_NEAR(Yaw(demo->transform()), 30, 0.01f);

    // With the same stick, only the types change. The step goes along world x although the walker
    // stood at yaw 30, and the yaw reaches 90 although rotateSpeed is still 0: the joystick turn
    // does not depend on it.
    demo->movementType = MovementType::moveWithJoystick;
    demo->rotationType = RotationType::rotateWithJoystick;
    RunFrames(1); // the stick is still held
    EXPECT_TRUE(Vec3::Approximately(demo->transform().Position(), {1, 0, 0}, 1e-4f))
        << demo->transform().Position().ToString();
    EXPECT_NEAR(Yaw(demo->transform()), 90, 0.01f);
    ReleaseStick();
}

TEST_F(MovementTest, RotateWithJoystickSnapsToTheSticksYawAndToZeroWhenReleased) {
    struct Case {
        Vec2 axes;
        float yaw;
    };
    // Yaw counts from stick up towards stick right: up is 0, right 90, left -90 and down 180.
    for (const Case& c : {Case{{1, 0}, 90}, Case{{0, 1}, 0}, Case{{-1, 0}, -90}, Case{{0, -1}, 180}}) {
        Stick(c.axes);
        MRotation::Instance().RotateWithJoystick(*mover);
        // Rotations are compared rather than angles, since -90 and 270 are the same yaw.
        EXPECT_TRUE(Quat::Approximately(mover->Rotation(), YawRotation(c.yaw), 0.05f))
            << "stick " << c.axes.x << ", " << c.axes.y << " gave yaw " << Yaw(*mover);
    }
    ReleaseStick();
    MRotation::Instance().RotateWithJoystick(*mover);
    EXPECT_TRUE(Quat::Approximately(mover->Rotation(), Quat::Identity()));
}

TEST_F(MovementTest, RotateWithTouchTurnsTowardsTheFingersMovement) {
    // 1 / 0.02 = 50, and 50 times the frame time is a factor of 1: the whole turn in one call.
    const float reachAtOnce = 1 / FrameTime;
    // No finger on the screen: the goal is yaw 90.
    MRotation::Instance().RotateWithTouch(*mover, reachAtOnce);
    EXPECT_TRUE(Quat::Approximately(mover->Rotation(), YawRotation(90), 0.05f)) << Yaw(*mover);

    struct Case {
        Vec2 to;
        float yaw;
    };
    Press({700, 1000});
    // Each drag starts where the one before ended, and its direction sets the goal: 100 up is yaw
    // 0, 100 left is -90, 100 down is 180.
    for (const Case& c : {Case{{700, 1100}, 0}, Case{{600, 1100}, -90}, Case{{600, 1000}, 180}}) {
        Drag(c.to);
        MRotation::Instance().RotateWithTouch(*mover, reachAtOnce);
        EXPECT_TRUE(Quat::Approximately(mover->Rotation(), YawRotation(c.yaw), 0.05f))
            << "finger to " << c.to.x << ", " << c.to.y << " gave yaw " << Yaw(*mover);
    }

    // A slow turn goes part of the way: a quarter turn at factor 0.5 ends half-way.
    mover->SetRotation(Quat::Identity());
    // The finger was left at (600, 1000), so this drag is 100 units to the right. The rotation was
    // reset from 180 just before, which makes the turn a quarter.
    Drag({700, 1000}); // moving right: goal yaw 90
    MRotation::Instance().RotateWithTouch(*mover, 0.5f / FrameTime);
    EXPECT_TRUE(Quat::Approximately(mover->Rotation(), YawRotation(45), 0.05f)) << Yaw(*mover);
}

// Both toolboxes have a FaceTarget and must behave alike, so each test runs once per toolbox. A
// change to one has to be made to the other.
class FaceTargetTest : public MovementTest, public ::testing::WithParamInterface<bool> {
protected:
    void FaceTarget(const Transform& target, float smooth) {
        if (GetParam())
            MMovement::Instance().FaceTarget(*mover, target, smooth);
        else
            MRotation::Instance().FaceTarget(*mover, target, smooth);
    }
    Transform& Target(Vec3 position) {
        Transform& target = SceneObject::Create("Target")->transform();
        target.SetPosition(position);
        return target;
    }
};

TEST_P(FaceTargetTest, ALargeFactorReachesTheGroundGoalAtOnceAndZeroKeepsTheRotation) {
    mover->SetPosition({1, 2, 3});
    const Quat start = YawRotation(30);
    mover->SetRotation(start);
    // Ten units along z at the mover's own height, so facing it is yaw 0.
    Transform& ahead = Target({1, 2, 13});
    FaceTarget(ahead, 0);
    EXPECT_TRUE(Quat::Approximately(mover->Rotation(), start));

    // Above and to the right: the height difference is ignored, so the goal is yaw 90.
    FaceTarget(Target({11, 40, 3}), 1 / FrameTime);
    EXPECT_TRUE(Quat::Approximately(mover->Rotation(), YawRotation(90), 0.05f)) << Yaw(*mover);
    // The turn goes from yaw 90 back to 0; a factor of 2 that was not clamped could overshoot
    // towards -90.
    FaceTarget(ahead, 2 / FrameTime); // factor clamped to 1
    EXPECT_TRUE(Quat::Approximately(mover->Rotation(), Quat::Identity(), 0.05f)) << Yaw(*mover);
}

TEST_P(FaceTargetTest, ATargetStraightAboveBelowOrInPlaceKeepsTheRotation) {
    mover->SetPosition({1, 2, 3});
    const Quat start = YawRotation(30);
    // The offsets are (0, 10, 0), (0, -10, 0) and zero. Flattened, none has a direction left to
    // face, so the rotation has to stay.
    for (Vec3 position : {Vec3{1, 12, 3}, Vec3{1, -8, 3}, Vec3{1, 2, 3}}) {
        mover->SetRotation(start);
        FaceTarget(Target(position), 1 / FrameTime);
        EXPECT_TRUE(Quat::Approximately(mover->Rotation(), start)) << position.ToString();
    }
}

TEST_P(FaceTargetTest, AChildOfATurnedParentEndsUpFacingTheTarget) {
    Transform& parent = SceneObject::Create("Parent")->transform();
    parent.SetRotation(YawRotation(90));
    mover->SetParent(&parent);
    // The target is at world yaw 0, which under this parent is a local yaw of -90. Writing the
    // goal as a local rotation would leave the mover at world yaw 90.
    FaceTarget(Target({0, 0, 10}), 1 / FrameTime);
    EXPECT_TRUE(Quat::Approximately(mover->Rotation(), Quat::Identity(), 0.05f)) << Yaw(*mover);
}

// The suffix names the toolbox in the test's output; it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothToolboxes, FaceTargetTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Movement" : "Rotation"; });

TEST_F(MovementTest, JoystickStepsBeforeInitialisingFailWithANullReference) {
    // A fresh world gives fresh toolboxes whose joystick is unset.
    world.reset();
    world = std::make_unique<Engine::World>();
    Transform& transform = SceneObject::Create("Loose")->transform();
    EXPECT_THROW(MMovement::Instance().MoveTranslate(transform, 1), Engine::NullReferenceError);
    EXPECT_THROW(MRotation::Instance().RotateWithJoystick(transform), Engine::NullReferenceError);
}

} // namespace
