// Physics components placed by content: every authored field reaches the simulation.
#include "PhysicsScene.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/WheelCollider.h"

using namespace Engine;

namespace {

// Loads object trees from JSON text, runs the headless world for 100 frames and checks what the
// simulation made of them. The first test reads bodies, ray hits and wheel fields back from one
// level; the second clones an inactive prototype and drops the copies. The fixture points asset
// lookup at its data folder before a test body runs, which the level needs to find its ramp mesh.
class PhysicsContent : public Testing::PhysicsScene {
protected:
    PhysicsContent() { UseAssets(std::string(VELMORA_TEST_DATA) + "/PhysicsFixture"); }
};

TEST_F(PhysicsContent, AuthoredCollidersAndBodiesSimulateAsTheirFieldsSay) {
    auto root = LoadText(R"({"template": {"name": "Level", "children": [
        {"name": "Ground", "components": [
            {"type": "BoxCollider", "fields": {"size": [20, 1, 20], "center": [0, -0.5, 0]}}]},
        {"name": "Ramp", "transform": {"position": [6, 0, 0]}, "components": [
            {"type": "MeshCollider", "fields": {"sharedMesh": {"asset": "Meshes/Ramp"}}}]},
        {"name": "Zone", "transform": {"position": [-6, 1, 0]}, "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 1, "height": 4, "direction": 2, "isTrigger": true}}]},
        {"name": "Ball", "transform": {"position": [0, 3, 0]}, "components": [
            {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0, "angularDrag": 0.1, "useGravity": true,
                                             "kinematic": false, "freezeRotation": true}},
            {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0, 0]}}]},
        {"name": "Floating", "transform": {"position": [3, 3, 0]}, "components": [
            {"type": "Rigidbody", "fields": {"useGravity": false}},
            {"type": "BoxCollider"}]},
        {"name": "Car", "transform": {"position": [0, 3, 8]}, "components": [
            {"type": "Rigidbody", "fields": {"mass": 800}}],
         "children": [{"name": "Wheel", "components": [
            {"type": "WheelCollider", "fields": {"radius": 0.4, "suspensionDistance": 0.2, "center": [0, 0, 0],
             "suspensionSpring": 30000, "suspensionDamper": 3000, "forwardFriction": 1, "sidewaysFriction": 1,
             "mass": 15, "motorTorque": 0, "brakeTorque": 0, "steerAngle": 10}}]}]}
    ]}})");
    ASSERT_TRUE(root);
    RunFrames(100);
    auto ball = World::Current().FindObject("Ball")->GetComponent<Rigidbody>();
    EXPECT_EQ(ball->mass, 2);
    EXPECT_TRUE(ball->freezeRotation);
    // The ground box is 1 high about y = -0.5, so its top is at 0 and a ball of radius 0.25 rests
    // with its centre at 0.25.
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.02f);
    // Exact equality can hold because nothing moves this body: gravity is off and nothing touches
    // it.
    EXPECT_EQ(World::Current().FindObject("Floating")->transform().Position(), Vec3(3, 3, 0));

    // The ramp rises from 0 to 2 over z from -2 to 2.
    auto onRamp = Physics::Raycast(Ray3({6, 5, 0}, Vec3::Down()));
    ASSERT_TRUE(onRamp);
    EXPECT_EQ(onRamp->sceneObject().Name(), "Ramp");
    // The ray comes down at z = 0, halfway along the slope: 2 * (2 / 4) = 1.
    EXPECT_NEAR(onRamp->point.y, 1, 1e-3f);

    // The trigger capsule lies along z: 4 m long, 2 m thick.
    auto zone = Physics::Raycast(Ray3({-6, 1, -5}, Vec3::Forward()));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->sceneObject().Name(), "Zone");
    // The near end of the capsule is at z = -2 and the ray starts at z = -5, which leaves 3 m.
    EXPECT_NEAR(zone->distance, 3, 1e-3f);

    auto wheel = World::Current().FindObject("Wheel")->GetComponent<WheelCollider>();
    EXPECT_EQ(wheel->steerAngle, 10);
    EXPECT_EQ(wheel->suspensionSpring, 30000);
}

TEST_F(PhysicsContent, InstantiatedCopiesGetTheirOwnBodies) {
    Ground();
    auto prototype = LoadText(R"({"template": {"name": "Drop", "active": false, "components": [
        {"type": "Rigidbody", "fields": {"mass": 3}},
        {"type": "SphereCollider", "fields": {"radius": 0.5}}]}})");
    ASSERT_TRUE(prototype);
    std::vector<Ref<SceneObject>> copies;
    for (int i = 0; i < 3; ++i) {
        auto copy = Instantiate(*prototype);
        // Placed while still inactive, so that the body enters the simulation at its own spot. The
        // copies stand at x = 0, 2 and 4; with radius 0.5 that leaves 1 m between neighbours, and
        // they do not push each other.
        copy->transform().SetPosition({static_cast<float>(i) * 2, 2, 0});
        copy->SetActive(true);
        copies.push_back(copy);
    }
    RunFrames(100);
    for (const auto& copy : copies) {
        EXPECT_NEAR(copy->transform().Position().y, 0.5f, 0.02f);
        EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass, 3);
    }
    // Still at the origin after 100 frames, where an active body would have fallen.
    EXPECT_EQ(prototype->transform().Position(), Vec3()) << "the inactive original never joined the world";
}

} // namespace
