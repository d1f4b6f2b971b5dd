// Mesh colliders share the shapes built from the same triangles, and never a shape of other triangles.
#include "PhysicsScene.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Physics/MeshShapeCache.h"
#include "Platform/Physics/Physics.h"

using namespace Engine;

namespace {

struct ColliderKind {
    const char* name;
    bool onBody; // a hull when on a body, the exact triangles when static
};

class MeshShapeCacheTest : public Testing::PhysicsScene, public testing::WithParamInterface<ColliderKind> {
protected:
    MeshShapeCacheTest() { MeshShapeCache::Clear(); }
    ~MeshShapeCacheTest() override { MeshShapeCache::Clear(); }

    // A 2 x 2 square facing up at `height`.
    static void Square(Mesh& mesh, float height) {
        mesh.vertices = {{-1, height, -1}, {1, height, -1}, {1, height, 1}, {-1, height, 1}};
        mesh.triangles = {0, 2, 1, 0, 3, 2};
    }
    Ref<MeshCollider> Collider(Mesh& mesh) {
        auto object = SceneObject::Create("Floor");
        object->SetActive(false);
        if (GetParam().onBody) object->AddComponent<Rigidbody>()->kinematic = true;
        auto collider = object->AddComponent<MeshCollider>();
        collider->sharedMesh = &mesh;
        object->SetActive(true);
        return collider;
    }
    float HitHeight() {
        const auto hit = Physics::Raycast(Ray3({0.1f, 10, -0.3f}, Vec3::Down()));
        EXPECT_TRUE(hit);
        return hit ? hit->point.y : -1000;
    }
};

TEST_P(MeshShapeCacheTest, TheSameTrianglesAreBuiltOnceAndMetAlike) {
    Mesh first, second; // two assets, one shape
    Square(first, 0.5f);
    Square(second, 0.5f);
    auto collider = Collider(first);
    const float firstHeight = HitHeight();
    EXPECT_EQ(MeshShapeCache::KeptCount(), 1u);
    DestroyImmediate(Ref<SceneObject>(&collider->sceneObject()));
    EXPECT_FALSE(Physics::Raycast(Ray3({0.1f, 10, -0.3f}, Vec3::Down())));

    Collider(second);
    EXPECT_EQ(HitHeight(), firstHeight);
    EXPECT_EQ(MeshShapeCache::KeptCount(), 1u);
}

TEST_P(MeshShapeCacheTest, ChangedTrianglesGetTheirOwnShape) {
    Mesh mesh;
    Square(mesh, 0);
    auto collider = Collider(mesh);
    const float before = HitHeight();
    Square(mesh, 1);
    collider->Rebuild();
    RunFrames(1);
    EXPECT_NEAR(HitHeight(), before + 1, 5e-3f); // a convex cast is that close
    EXPECT_EQ(MeshShapeCache::KeptCount(), 2u);
    // A shape still in use stays whole when the cache forgets it.
    MeshShapeCache::Clear();
    EXPECT_NEAR(HitHeight(), before + 1, 5e-3f); // a convex cast is that close
}

INSTANTIATE_TEST_SUITE_P(Kinds, MeshShapeCacheTest,
                         testing::Values(ColliderKind{"Static", false}, ColliderKind{"OnABody", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
