#pragma once
#include "Platform/Objects/Ref.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Rendering/Mesh.h"

namespace Engine {

// The triangles of `sharedMesh`: an exact triangle mesh on a static object, the convex hull of its vertices
// on an object with a Rigidbody (Bullet moves convex shapes only) or when `convex` is set. Triangles without
// area are left out with a warning; a mesh with none left (or none at all, or bad indices) keeps the collider
// out of the world with an error naming the object.
class MeshCollider final : public Collider {
public:
    Ref<Mesh> sharedMesh;
    bool convex = false;

    // Builds the shape again from the mesh's current vertices before the next physics step; changing the
    // vertices alone does not (a mesh dented every frame would rebuild every step).
    void Rebuild() { ++_revision; }

protected:
    ShapeKey Key() const override;
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale, bool forBody, std::string& problem) override;

private:
    uint64_t _revision = 0;
};

} // namespace Engine
