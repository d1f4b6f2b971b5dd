/*
 * Turns a mesh into a Bullet collision shape. BuildShape copies the triangles at the object's
 * scale, turns down a mesh with unusable data, and asks MeshShapeCache for a hull or an exact
 * triangle mesh. Key sums up what a shape is built from, so that the physics world can compare it
 * with the key stored at the last build and build again when they differ.
 */
#include "Platform/Physics/MeshCollider.h"

#include <array>
#include <cmath>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Physics/BulletConvert.h"
#include "Platform/Physics/MeshShapeCache.h"

namespace Engine {

namespace {

using Triangle = MeshShapeCache::Triangle;

// The mesh's triangles at `scale`, without those that have no area; a problem when there is nothing usable.
std::string CollectTriangles(const Mesh& mesh, Vec3 scale, std::vector<Triangle>& out, size_t& dropped) {
    const std::string name = mesh.Name().empty() ? std::string("(unnamed)") : mesh.Name();
    if (mesh.triangles.empty()) return fmt::format("the mesh '{}' has no triangles", name);
    if (mesh.triangles.size() % 3 != 0)
        return fmt::format("the mesh '{}' has {} triangle indices, not a multiple of 3", name,
                           mesh.triangles.size());
    for (const Vec3& vertex : mesh.vertices)
        if (!Bullet::IsFinite(vertex)) return fmt::format("the mesh '{}' has a non-finite vertex", name);
    const int vertexCount = static_cast<int>(mesh.vertices.size());
    for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
        Triangle triangle;
        for (size_t corner = 0; corner < 3; ++corner) {
            const int index = mesh.triangles[i + corner];
            if (index < 0 || index >= vertexCount)
                return fmt::format("the mesh '{}' has the index {} for {} vertices", name, index,
                                   vertexCount);
            triangle[corner] = Vec3::Scale(mesh.vertices[static_cast<size_t>(index)], scale);
        }
        // The cross product's length is twice the area, measured after scaling: perpendicular
        // sides of 1 and 1 give 1, while an axis scaled to 0 can flatten a triangle to 0 and drop
        // it.
        const float doubleArea = Vec3::Cross(triangle[1] - triangle[0], triangle[2] - triangle[0]).Length();
        if (doubleArea > 1e-10f)
            out.push_back(triangle);
        else
            ++dropped;
    }
    // Dropped triangles alone are no problem as long as one usable triangle remains.
    if (out.empty()) return fmt::format("the mesh '{}' has no triangle with an area", name);
    return {};
}

} // namespace

// The two counts reveal added or removed vertices and indices without a call to Rebuild; vertices
// moved in place leave the key equal until `_revision` goes up.
Collider::ShapeKey MeshCollider::Key() const {
    ShapeKey key({convex ? 1.0f : 0.0f});
    key.asset = sharedMesh.RawId();
    key.revision = _revision;
    if (const Mesh* mesh = sharedMesh.TryGet()) {
        key.counts[0] = mesh->vertices.size();
        key.counts[1] = mesh->triangles.size();
    }
    return key;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vec3 scale, bool forBody, std::string& problem) {
    const Mesh* mesh = sharedMesh.TryGet();
    if (!mesh) {
        problem = "it has no mesh";
        return nullptr;
    }
    std::vector<Triangle> triangles;
    size_t dropped = 0;
    // An empty text means success; otherwise the caller gets a null shape together with the
    // reason.
    problem = CollectTriangles(*mesh, scale, triangles, dropped);
    if (!problem.empty()) return nullptr;
    if (dropped > 0)
        Log::Warning("{}: {} triangles of the mesh '{}' have no area and are left out", Describe(), dropped,
                     mesh->Name());
    // The margin lies outside a hull; keep it thin so that rays and contacts stay near the surface.
    if (convex || forBody) return MeshShapeCache::ConvexHull(triangles, 0.01f);
    return MeshShapeCache::TriangleMesh(triangles);
}

VELMORA_REGISTER(MeshCollider) {
    type.Base<Collider>()
        .Field("sharedMesh", &MeshCollider::sharedMesh)
        .Field("convex", &MeshCollider::convex);
}

} // namespace Engine
