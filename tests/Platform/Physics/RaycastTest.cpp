// Ray casts against each collider kind, and which colliders rays see.
#include <cmath>
#include <functional>

#include "PhysicsScene.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Physics/Physics.h"

using namespace Engine;

namespace {

// Builds small scenes, casts rays into them, mostly straight down, and checks the hit point, the
// distance and the objects the hit names. The tests also pin down when a change becomes visible to
// a ray: switching an object or collider on or off shows at once, while changed fields and moved
// static colliders show after the next physics step, so those tests run a frame before casting.
// The square mesh belongs to the fixture and outlives the colliders' use of it within a test body.
class RaycastTest : public Testing::PhysicsScene {
protected:
    // A 2 x 2 square in the y = 0 plane, two triangles facing up.
    static std::unique_ptr<Mesh> Square() {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetName("Square");
        mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        mesh->triangles = {0, 2, 1, 0, 3, 2};
        return mesh;
    }
    // The result is empty on a miss, so callers assert it before reading through it. The default
    // distance leaves the ray unlimited.
    std::optional<RayHit> Down(Vec3 from, float maxDistance = Physics::Infinity) {
        return Physics::Raycast(Ray3(from, Vec3::Down()), maxDistance);
    }
    std::unique_ptr<Mesh> square = Square();
};

// One row of the table below: `build` adds the collider to an object that is still inactive, and
// gets the shared square for the mesh rows.
struct ShapeCase {
    const char* name;
    std::function<void(SceneObject&, Mesh&)> build;
    float top; // where a ray straight down meets it
    float tolerance = 2e-3f;
};

// The expected tops follow from the shapes: a unit box scaled by 3 reaches 3 / 2 = 1.5, and one
// moved up by 1 reaches 1 + 0.5 = 1.5.
TEST_F(RaycastTest, ARayDownMeetsEachKindOfColliderOnItsTopFace) {
    const ShapeCase cases[] = {
        {"box",
         [](SceneObject& o, Mesh&) {
             o.AddComponent<BoxCollider>()->size = {2, 1, 2};
         },
         0.5f},
        {"scaled box",
         [](SceneObject& o, Mesh&) {
             o.transform().SetLocalScale({1, 3, 1});
             o.AddComponent<BoxCollider>();
         },
         1.5f},
        {"offset box",
         [](SceneObject& o, Mesh&) {
             o.AddComponent<BoxCollider>()->center = {0, 1, 0};
         },
         1.5f},
        {"sphere",
         [](SceneObject& o, Mesh&) {
             // Moved under the ray, which then meets the very top of the sphere; beside it the hit
             // would be lower and the normal tilted.
             o.transform().SetPosition({0.1f, 0, -0.3f});
             o.AddComponent<SphereCollider>()->radius = 0.75f;
         },
         0.75f},
        {"capsule",
         [](SceneObject& o, Mesh&) {
             o.transform().SetPosition({0.1f, 0, -0.3f});
             o.AddComponent<CapsuleCollider>();
         },
         1.0f},
        {"lying capsule",
         [](SceneObject& o, Mesh&) {
             // Only z is shifted: the capsule lies along x, so its crest passes under the ray's x
             // of 0.1 anyway.
             o.transform().SetPosition({0, 0, -0.3f});
             o.AddComponent<CapsuleCollider>()->direction = 0;
         },
         0.5f},
        {"static mesh", [](SceneObject& o, Mesh& m) { o.AddComponent<MeshCollider>()->sharedMesh = &m; },
         0.0f},
        {"mesh on a body",
         [](SceneObject& o, Mesh& m) {
             o.AddComponent<Rigidbody>()->kinematic = true;
             o.AddComponent<MeshCollider>()->sharedMesh = &m;
         },
         0.01f /* a hull's thin margin */, 5e-3f /* and Bullet's convex cast is that close */},
    };
    for (const ShapeCase& shape : cases) {
        SCOPED_TRACE(shape.name);
        // Built inactive, so that the fields are set before it joins the world.
        auto object = SceneObject::Create(shape.name);
        object->SetActive(false);
        shape.build(*object, *square);
        object->SetActive(true);
        // Off the centre, where the triangle edges and the round tops are not.
        auto hit = Down({0.1f, 10, -0.3f});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, shape.top, shape.tolerance);
        // The ray starts at y = 10, so distance and height must add up to 10; the scaled box gives
        // 8.5 and 1.5.
        EXPECT_NEAR(hit->distance, 10 - shape.top, shape.tolerance);
        EXPECT_TRUE(Vec3::Approximately(hit->normal, Vec3::Up(), 1e-2f)) << hit->normal.ToString();
        EXPECT_EQ(&hit->sceneObject(), object.TryGet());
        // Removed at once, or the next shape would share the origin with this one and the ray
        // might meet the wrong collider.
        DestroyImmediate(object);
    }
}

TEST_F(RaycastTest, TheNearestHitNamesItsColliderObjectTagAndBody) {
    auto low = Ground("Low");
    auto high = Crate({0, 3, 0}, Vec3::One(), "High");
    high->kinematic = true;
    high->sceneObject().SetTag("Piece");
    auto hit = Down({0, 10, 0});
    ASSERT_TRUE(hit);
    // The crate is 1 high about y = 3, so its top is at 3.5 and the ray from 10 travels 6.5.
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
    EXPECT_EQ(hit->Tag(), "Piece");
    EXPECT_EQ(hit->rigidbody, high);
    EXPECT_EQ(hit->collider, high->GetComponent<BoxCollider>());
    EXPECT_EQ(hit->GetComponent<Rigidbody>(), high);
    EXPECT_EQ(&hit->transform(), &high->transform());

    // Starts at y = 2, under the crate's bottom face at 2.5, so the ground is the first thing
    // below. It has no body, and the hit's `rigidbody` is empty.
    auto below = Physics::Raycast(Ray3({0, 2, 0}, Vec3::Down()));
    ASSERT_TRUE(below);
    EXPECT_EQ(below->collider, low);
    EXPECT_FALSE(below->rigidbody);
}

// Two colliders on one object share a single body, so the hit has to tell them apart by shape and
// not by object.
TEST_F(RaycastTest, TheHitColliderOfABodyWithSeveralIsTheOneHit) {
    auto object = SceneObject::Create("Dumbbell");
    object->AddComponent<Rigidbody>()->kinematic = true;
    auto left = object->AddComponent<SphereCollider>();
    left->center = {-2, 0, 0};
    auto right = object->AddComponent<BoxCollider>();
    right->center = {2, 0, 0};
    RunFrames(1); // field changes reach the shapes at the next step
    auto hitLeft = Down({-2, 5, 0});
    auto hitRight = Down({2, 5, 0});
    ASSERT_TRUE(hitLeft && hitRight);
    EXPECT_EQ(hitLeft->collider, left);
    EXPECT_EQ(hitRight->collider, right);
    // The default shapes sit around x = -2 and x = 2, and the gap between them must stay open.
    EXPECT_FALSE(Down({0, 5, 0}));
}

TEST_F(RaycastTest, AMeshAssignedAfterTheColliderWasAddedJoinsAtTheNextStep) {
    auto collider = SceneObject::Create("Floor")->AddComponent<MeshCollider>();
    collider->sharedMesh = square.get();
    // Adding the collider to an active object without a mesh gives it no shape yet, and assigning
    // the mesh does not build one until a step runs.
    EXPECT_FALSE(Down({0, 5, 0}));
    RunFrames(1);
    EXPECT_TRUE(Down({0, 5, 0}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a collider mended before the step is not an error";
}

TEST_F(RaycastTest, CollidersOutOfTheWorldAreNotHit) {
    auto box = Ground();
    ASSERT_TRUE(Down({0, 5, 0}));
    // No frame is run in this test: leaving and rejoining the world must take effect before the
    // next query, not at the next step.
    box->sceneObject().SetActive(false);
    EXPECT_FALSE(Down({0, 5, 0})) << "inactive object";
    box->sceneObject().SetActive(true);
    EXPECT_TRUE(Down({0, 5, 0}));
    box->SetEnabled(false);
    EXPECT_FALSE(Down({0, 5, 0})) << "disabled collider";
    box->SetEnabled(true);
    EXPECT_TRUE(Down({0, 5, 0}));
    DestroyImmediate(box);
    EXPECT_FALSE(Down({0, 5, 0})) << "destroyed collider";
}

TEST_F(RaycastTest, AChildOfAnInactiveParentIsNotHitUntilTheParentComesBack) {
    auto parent = SceneObject::Create("Parent");
    parent->SetActive(false);
    auto child = SceneObject::Create("Child", &parent->transform());
    child->AddComponent<BoxCollider>();
    // The child is active itself, but its parent is not, and that alone keeps it out of the world.
    EXPECT_FALSE(Down({0, 5, 0}));
    parent->SetActive(true);
    EXPECT_TRUE(Down({0, 5, 0}));
}

TEST_F(RaycastTest, MaxDistanceAndDirectionLimitTheRay) {
    Ground();
    // The ground's top is 5 below the start, so 4.9 falls just short and 5.1 just reaches.
    EXPECT_FALSE(Down({0, 5, 0}, 4.9f));
    EXPECT_TRUE(Down({0, 5, 0}, 5.1f));
    EXPECT_FALSE(Physics::Raycast(Ray3({0, 5, 0}, Vec3::Up())));
    // A direction of zero length and a distance of zero are both plain misses.
    EXPECT_FALSE(Physics::Raycast(Ray3({0, 5, 0}, Vec3::Zero())));
    EXPECT_FALSE(Down({0, 5, 0}, 0));
}

TEST_F(RaycastTest, RaysFromFarAwayKeepTheirPrecision) {
    Ground();
    auto hit = Physics::Raycast(Ray3({0, 5000, 0}, Vec3::Down()));
    ASSERT_TRUE(hit);
    // Neighbouring floats near 5000 are about 0.0005 apart, so the tolerance allows roughly two of
    // those steps.
    EXPECT_NEAR(hit->distance, 5000, 1e-3f);
}

TEST_F(RaycastTest, TriggersAreHitUnlessQueriesSkipThem) {
    Ground();
    auto zone = Crate({0, 3, 0}, {4, 1, 4}, "Zone");
    zone->kinematic = true;
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    // The trigger flag is a field of the collider and reaches the shape with this step.
    RunFrames(1);
    ASSERT_TRUE(Down({0, 10, 0}));
    EXPECT_EQ(Down({0, 10, 0})->sceneObject().Name(), "Zone");
    // Read by the query itself: the next ray already passes through the zone, with no step
    // between.
    PhysicsWorld::Get().queriesHitTriggers = false;
    EXPECT_EQ(Down({0, 10, 0})->sceneObject().Name(), "Ground");
}

TEST_F(RaycastTest, AMovedStaticColliderIsFoundWhereTheNextStepPutsIt) {
    auto box = Ground();
    // The box is 20 wide, so it now covers x from 90 to 110 and leaves the origin empty.
    box->transform().SetPosition({100, -0.5f, 0});
    RunFrames(1);
    EXPECT_FALSE(Down({0, 5, 0}));
    EXPECT_TRUE(Down({100, 5, 0}));
}

TEST_F(RaycastTest, WithoutAnyPhysicsThereIsNothingToHit) {
    EXPECT_FALSE(Down({0, 5, 0}));
    // `Find` returns null when no world exists; the ray before it must have managed without making
    // one.
    EXPECT_EQ(PhysicsWorld::Find(), nullptr) << "a query does not create the physics world";
}

TEST_F(RaycastTest, ANonFiniteRayIsRefusedWithAWarning) {
    Ground();
    EXPECT_FALSE(Physics::Raycast(Ray3({NAN, 5, 0}, Vec3::Down())));
    // The distance is checked like the ray: NaN there is refused too, and does not count as
    // unlimited.
    EXPECT_FALSE(Physics::Raycast(Ray3({0, 5, 0}, Vec3::Down()), NAN));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not finite"));
    EXPECT_TRUE(Down({0, 5, 0})) << "the world is unharmed";
}

} // namespace
