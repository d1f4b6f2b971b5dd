// Unusable shapes, masses and poses: a clear message naming the object, and a world that goes on working.
#include <cmath>

#include "PhysicsScene.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Physics/Physics.h"

using namespace Engine;

namespace {

// Extends the physics scene with a check that the world still simulates and a builder for test
// meshes.
class BadInputTest : public Testing::PhysicsScene {
protected:
    // A healthy neighbour: a ball dropped on the ground, which must settle whatever else goes wrong.
    void ExpectTheWorldStillWorks(const Ref<Rigidbody>& ball) {
        // The caller must have made the ground and dropped the ball beforehand; these frames give
        // it time to land.
        RunFrames(150);
        EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.02f);
        // The ray goes down at x = -6, clear of the objects the tests place between -3 and 3, so
        // the ground is the first thing it can meet.
        auto hit = Physics::Raycast(Ray3({-6, 5, 0}, Vec3::Down()));
        // Stops this helper before an empty hit is dereferenced below; the calling test itself
        // runs on.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->sceneObject().Name(), "Ground");
    }
    // The caller owns the mesh, while a collider is given a plain pointer to it, so the caller has
    // to keep the mesh alive as long as frames run.
    static std::unique_ptr<Mesh> MeshOf(std::vector<Vec3> vertices, std::vector<int> triangles) {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetName("Broken");
        mesh->vertices = std::move(vertices);
        for (int index : triangles) mesh->triangles.push_back(static_cast<uint32_t>(index)); // negatives wrap: out of range
        return mesh;
    }
};

struct MeshCase {
    const char* name;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    // Part of the expected message, matched by containment. The first case spells out the object
    // and component names, the others mostly the reason.
    const char* error;
};

TEST_F(BadInputTest, AnUnusableMeshKeepsItsColliderOutWithAnErrorNamingIt) {
    const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{0, 0, 1};
    // In the second case a, b and 2b lie on one line and the other triangle repeats a corner, so
    // neither has an area. The -1 is stored as a large unsigned index but must still be reported
    // as -1.
    const MeshCase cases[] = {
        {"empty",
         {},
         {},
         "Piece (MeshCollider): the mesh 'Broken' has no triangles; it stays out of the physics world"},
        {"all degenerate",
         {a, b, b * 2},
         {0, 1, 2, 0, 0, 1},
         "the mesh 'Broken' has no triangle with an area"},
        {"index out of range", {a, b, c}, {0, 1, 7}, "the mesh 'Broken' has the index 7 for 3 vertices"},
        {"negative index", {a, b, c}, {0, -1, 2}, "the index -1 for 3 vertices"},
        {"ragged", {a, b, c}, {0, 1, 2, 0}, "has 4 triangle indices, not a multiple of 3"},
        {"non-finite vertex", {a, b, {NAN, 0, 0}}, {0, 1, 2}, "has a non-finite vertex"},
    };
    Ground();
    auto ball = Ball({3, 2, 0});
    for (const MeshCase& broken : cases) {
        // The same mesh is tried on a static collider and on one belonging to a body, since both
        // must refuse it.
        for (bool onBody : {false, true}) {
            SCOPED_TRACE(std::string(broken.name) + (onBody ? " on a body" : " static"));
            // Starts the count afresh, so the single error expected below belongs to this case
            // alone.
            log.Clear();
            auto mesh = MeshOf(broken.vertices, broken.triangles);
            auto piece = SceneObject::Create("Piece");
            piece->transform().SetPosition({0, 2, 0});
            if (onBody) piece->AddComponent<Rigidbody>();
            auto collider = piece->AddComponent<MeshCollider>();
            collider->sharedMesh = mesh.get();
            // Two frames give a repeated report the chance to show up in the count.
            RunFrames(2);
            EXPECT_TRUE(log.Contains(LogLevel::Error, broken.error))
                << ::testing::PrintToString(log.Messages(LogLevel::Error));
            EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "reported once, not every step";
            EXPECT_FALSE(collider->InPhysicsWorld());
            // Removes the collider before its mesh goes out of scope at the end of the pass, and
            // clears the place for the next piece.
            DestroyImmediate(piece);
        }
    }
    ExpectTheWorldStillWorks(ball);
}

TEST_F(BadInputTest, DegenerateTrianglesAreLeftOutOfAnOtherwiseGoodMesh) {
    // The triangle 0, 1, 3 has its corners on the line z = -1 and so no area; 0, 2, 1 is a proper
    // one.
    auto mesh = MeshOf({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {2, 0, -1}}, {0, 2, 1, 0, 1, 3});
    auto collider = SceneObject::Create("Floor")->AddComponent<MeshCollider>();
    collider->sharedMesh = mesh.get();
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Floor (MeshCollider): 1 triangles of the mesh 'Broken' have no area"));
    EXPECT_TRUE(collider->InPhysicsWorld());
    // The point x = 0.5, z = -0.5 lies inside the remaining triangle, so a hit shows that it
    // really became part of the world.
    EXPECT_TRUE(Physics::Raycast(Ray3({0.5f, 3, -0.5f}, Vec3::Down())));
}

TEST_F(BadInputTest, AMendedColliderJoinsTheWorld) {
    auto mesh = MeshOf({}, {});
    auto collider = SceneObject::Create("Floor")->AddComponent<MeshCollider>();
    collider->sharedMesh = mesh.get();
    // The collider stays out for three frames with one error, so the refusal is remembered and not
    // reported again.
    RunFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The mesh is changed in place and nothing is called on the collider, so it has to notice the
    // new contents by itself within one frame.
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}};
    mesh->triangles = {0, 2, 1};
    RunFrames(1);
    EXPECT_TRUE(collider->InPhysicsWorld());
}

TEST_F(BadInputTest, ANonPositiveOrNonFiniteMassIsWarnedAboutOnceAndSimulatesWithOneKilogram) {
    Ground();
    // NaN fails every ordered comparison, so a check for mass <= 0 alone would let it through;
    // infinity passes such a check as well.
    for (float mass : {0.0f, -3.0f, NAN, INFINITY}) {
        SCOPED_TRACE(mass);
        log.Clear();
        auto body = Ball({0, 3, 0}, 0.5f, "Heavy");
        body->mass = mass;
        // Long enough both to land from a height of 3 and to reveal a warning repeated from step
        // to step.
        RunFrames(100);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u)
            << ::testing::PrintToString(log.Messages(LogLevel::Warning));
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning, "Heavy (Rigidbody): a dynamic body needs a mass above 0"));
        EXPECT_NEAR(body->transform().Position().y, 0.5f, 0.02f) << "it still falls and lands";
        // Clears the landing spot, so the next ball falls onto the ground and not onto this one.
        DestroyImmediate(Ref<SceneObject>(&body->sceneObject()));
    }
}

TEST_F(BadInputTest, BadShapeFieldsAreRefusedLikeBadMeshes) {
    Ground();
    auto ball = Ball({3, 2, 0});
    auto negative = SceneObject::Create("Negative")->AddComponent<BoxCollider>();
    // One negative side is enough to refuse the box, even though the other two are usable.
    negative->size = {1, -1, 1};
    auto infinite = SceneObject::Create("Infinite")->AddComponent<SphereCollider>();
    infinite->radius = INFINITY;
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Negative (BoxCollider): its size"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Infinite (SphereCollider): its radius inf"));
    ExpectTheWorldStillWorks(ball);
}

TEST_F(BadInputTest, NonFinitePositionsFromGameCodeNeverReachBullet) {
    Ground();
    auto ball = Ball({3, 2, 0});
    auto crate = Crate({0, 3, 0});
    auto wall = SceneObject::Create("Wall")->AddComponent<BoxCollider>();
    wall->transform().SetPosition({-3, 0.5f, 0});
    // Gives the bodies a finite pose in the world first, for the simulation to fall back on.
    RunFrames(5);
    // The transforms are spoilt directly, while the calls below pass bad values through the body.
    // These are separate ways in, and each has its own warning.
    crate->transform().SetPosition({NAN, 0, 0});
    wall->transform().SetPosition({0, INFINITY, 0});
    crate->AddForce({NAN, 0, 0});
    crate->SetVelocity({0, INFINITY, 0});
    crate->MovePosition({NAN, NAN, NAN});
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Crate (Rigidbody): its transform is not finite"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Wall (BoxCollider): its transform is not finite"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Crate (Rigidbody): AddForce ignores the non-finite value"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Crate (Rigidbody): SetVelocity ignores"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Crate (Rigidbody): MovePosition ignores"));
    // The body kept simulating from its last good pose and wrote it back over the bad transform.
    EXPECT_TRUE(Bullet::IsFinite(crate->transform().Position()));
    ExpectTheWorldStillWorks(ball);
    // The crate comes to rest on the ground like the ball, so neither the bad force nor the bad
    // velocity had a lasting effect.
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
}

TEST_F(BadInputTest, AnExplodingSimulationIsStoppedAtItsLastGoodPose) {
    Ground();
    auto ball = Ball({3, 2, 0});
    auto rocket = Crate({-3, 3, 0}, Vec3::One(), "Rocket");
    // One frame with good values comes first, so that there is a last good pose to return to.
    RunFrames(1);
    // The value 3e38 is finite, just under the float limit of about 3.4e38, so a finite check on
    // the argument does not catch it. Two of them add up to 6e38, which overflows to infinity
    // during the simulation.
    rocket->AddForce({0, 3e38f, 0});
    rocket->AddForce({0, 3e38f, 0});
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Rocket (Rigidbody): its simulation became non-finite"));
    EXPECT_TRUE(Bullet::IsFinite(rocket->transform().Position()));
    // The ball shares the world with the rocket, so its normal landing shows that the failure did
    // not spread.
    ExpectTheWorldStillWorks(ball);
}

} // namespace
