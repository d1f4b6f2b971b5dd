// Bodies under gravity, forces and the kinematic flag, stepped once per frame.
#include <cmath>

#include "PhysicsScene.h"
#include "Platform/Physics/Physics.h"

using namespace Engine;

namespace {

// Drops, pushes and turns bodies made by the scene's builders, runs a number of frames and
// compares where they end with values worked out by hand. A frame is one step of 0.02 s, so frame
// counts stand for time: 50 frames are one second. Several tests run a single frame after setting
// fields and before applying a force, torque or velocity. The last test builds a body out of child
// objects and also looks at it through ray casts.
class RigidbodyTest : public Testing::PhysicsScene {};

TEST_F(RigidbodyTest, ADroppedBallSettlesOnTheGround) {
    Ground();
    auto ball = Ball({0, 3, 0});
    RunFrames(200);
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->Velocity().Length(), 0, 0.01f);
    EXPECT_NEAR(ball->transform().Position().x, 0, 1e-3f) << "a straight drop stays straight";
}

TEST_F(RigidbodyTest, ABodyMadeBeforeItsColliderSettlesTheSame) {
    Ground();
    // `Crate` adds the body first and the box second, the reverse of `Ball`, so here the body
    // exists for a moment without a shape. A box 2 high rests with its centre at 1.
    auto crate = Crate({0, 2, 0}, {1, 2, 1});
    RunFrames(150);
    EXPECT_NEAR(crate->transform().Position().y, 1.0f, 0.02f);
}

TEST_F(RigidbodyTest, AKinematicBodyHangsStillUntilTheFlagIsCleared) {
    Ground();
    auto ball = Ball({0, 3, 0});
    ball->kinematic = true;
    RunFrames(50);
    EXPECT_EQ(ball->transform().Position(), Vec3(0, 3, 0));
    ball->kinematic = false;
    RunFrames(10);
    // Ten frames are 0.2 s, enough to fall more than 0.1 m; this shows the body wakes when the
    // flag is cleared.
    EXPECT_LT(ball->transform().Position().y, 2.9f);
    RunFrames(150);
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Ground();
    auto pusher = Crate({-3, 0.5f, 0});
    pusher->kinematic = true;
    auto crate = Crate({0, 0.5f, 0});
    RunFrames(20);
    for (int frame = 0; frame < 100; ++frame) {
        pusher->MovePosition(pusher->transform().Position() + Vec3(0.04f, 0, 0));
        RunFrames(1);
    }
    // 100 moves of 0.04 m make 4 m, from x = -3 to 1. The pusher's front face ends at 1.5, so the
    // centre of a crate ahead of it must be beyond that.
    EXPECT_NEAR(pusher->transform().Position().x, 1, 1e-3f);
    EXPECT_GT(crate->transform().Position().x, 1.5f) << "the crate was pushed ahead";
}

TEST_F(RigidbodyTest, GravityOffLeavesTheBodyDriftingAtItsVelocity) {
    auto ball = Ball({0, 5, 0});
    ball->useGravity = false;
    RunFrames(1);
    ball->SetVelocity({1, 0, 0});
    RunFrames(50);
    // 1 m/s for 50 frames of 0.02 s is 1 m; the tolerance is a little more than the 0.02 m of one
    // step.
    EXPECT_NEAR(ball->transform().Position().x, 1, 0.03f);
    EXPECT_NEAR(ball->transform().Position().y, 5, 1e-4f);
}

TEST_F(RigidbodyTest, AContinuousForceAcceleratesByForceOverMass) {
    auto crate = Crate({0, 5, 0});
    crate->useGravity = false;
    crate->mass = 2;
    RunFrames(1);
    // 4 N on 2 kg for 0.5 s: 1 m/s.
    for (int frame = 0; frame < 25; ++frame) {
        // Added anew before every step, because a force acts for one step only.
        crate->AddForce({4, 0, 0});
        RunFrames(1);
    }
    EXPECT_NEAR(crate->Velocity().x, 1, 1e-3f);
}

TEST_F(RigidbodyTest, TorqueTurnsTheBodyAndFreezingRotationStopsIt) {
    auto turning = Crate({0, 5, 0}, Vec3::One(), "Turning");
    auto frozen = Crate({3, 5, 0}, Vec3::One(), "Frozen");
    for (const auto& body : {turning, frozen})
        body->useGravity = false;
    frozen->freezeRotation = true;
    RunFrames(1);
    for (int frame = 0; frame < 10; ++frame) {
        turning->AddTorque({0, 1, 0});
        frozen->AddTorque({0, 1, 0});
        RunFrames(1);
    }
    EXPECT_GT(turning->AngularVelocity().y, 1) << "degrees per second about +y";
    EXPECT_GT(turning->transform().EulerAngles().y, 0.1f);
    // Compared exactly: a frozen body must not pick up even a trace of spin from the torque.
    EXPECT_EQ(frozen->AngularVelocity(), Vec3());
    EXPECT_TRUE(Quat::Approximately(frozen->transform().Rotation(), Quat::Identity()));
}

TEST_F(RigidbodyTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
    Ground();
    auto ball = Ball({0, 0.5f, 0});
    RunFrames(20);
    ball->transform().SetPosition({4, 3, 0});
    RunFrames(1);
    EXPECT_NEAR(ball->transform().Position().x, 4, 1e-4f);
    // One step of falling costs far less than 0.1 m, so the body was moved to the new height and
    // only then simulated.
    EXPECT_GT(ball->transform().Position().y, 2.9f);
}

} // namespace

namespace {

TEST_F(RigidbodyTest, CollidersOnChildrenOfABodyAreItsShape) {
    Ground();
    auto root = SceneObject::Create("Cart");
    root->transform().SetPosition({0, 3, 0});
    auto body = root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        auto part = SceneObject::Create("Part", &root->transform());
        part->transform().SetLocalPosition({x, 0, 0});
        part->AddComponent<BoxCollider>()->size = {1, 1, 1};
    }
    // A trigger of radius 2 reaches far below the parts. If it were solid it would hold the root
    // at y = 2 instead of 0.5.
    auto sensor = SceneObject::Create("Sensor", &root->transform());
    auto trigger = sensor->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 2;
    RunFrames(150);
    EXPECT_NEAR(root->transform().Position().y, 0.5f, 0.02f) << "resting on its two parts";
    EXPECT_NEAR(root->transform().Position().x, 0, 1e-3f) << "its own parts do not push it";
    EXPECT_TRUE(Quat::Approximately(root->transform().Rotation(), Quat::Identity(), 0.5f));

    auto hit = Physics::Raycast(Ray3({1, 5, 0}, Vec3::Down()));
    ASSERT_TRUE(hit);
    // At x = 1 the sphere's surface is sqrt(4 - 1) = 1.73 above its centre, at about 2.23, which
    // is higher than the part's top at 1.
    EXPECT_EQ(hit->sceneObject().Name(), "Sensor") << "the trigger, followed with the body";
    PhysicsWorld::Get().queriesHitTriggers = false;
    hit = Physics::Raycast(Ray3({1, 5, 0}, Vec3::Down()));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->sceneObject().Name(), "Part");
    EXPECT_EQ(hit->rigidbody, body);
    EXPECT_NEAR(hit->point.y, 1, 0.02f);

    // Without the body the parts are static where they are.
    DestroyImmediate(body);
    hit = Physics::Raycast(Ray3({-1, 5, 0}, Vec3::Down()));
    ASSERT_TRUE(hit);
    EXPECT_FALSE(hit->rigidbody);
}

} // namespace
