/*
 * Generates the built-in shapes as vertices, normals, uv, white colours and indices. Each builder
 * clears the mesh first, replacing what it held, and marks it changed once the arrays are
 * complete. Cube and Quad are assembled from flat faces by one helper, while Sphere lays out a
 * grid of rings and segments.
 */
#include "Platform/Rendering/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "Platform/Math/Scalar.h"

namespace Engine {
namespace {

// `right` and `up` are half extents, so the face spans twice their length. Their directions fix
// the winding, and `normal` is stored as given, so the caller must keep the two in agreement.
void AddFace(Mesh& mesh, Vec3 center, Vec3 right, Vec3 up, Vec3 normal) {
    // Indices count from the vertices already present: a cube's second face starts at 4 and adds
    // 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    const Vec3 corners[4] = {center - right - up, center - right + up, center + right + up,
                             center + right - up};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uv.push_back(uvs[i]);
        mesh.colors.push_back(Color::White());
    }
    // Clockwise seen from the side `normal` points to.
    for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.triangles.push_back(base + index);
}

} // namespace

// Faces share no vertices, giving 24 vertices and 36 indices, so each corner keeps a separate
// normal per face and the edges stay sharp.
void MeshBuilder::Cube(Mesh& mesh, float size) {
    mesh.Clear();
    const float h = size * 0.5f;
    const Vec3 x = Vec3::Right() * h, y = Vec3::Up() * h, z = Vec3::Forward() * h;
    // Seen from outside each face: `right` then `up`, in a left-handed frame whose forward is the normal.
    AddFace(mesh, -z, x, y, Vec3::Back());
    AddFace(mesh, z, -x, y, Vec3::Forward());
    AddFace(mesh, x, z, y, Vec3::Right());
    AddFace(mesh, -x, -z, y, Vec3::Left());
    AddFace(mesh, y, x, z, Vec3::Up());
    AddFace(mesh, -y, x, -z, Vec3::Down());
    mesh.MarkChanged();
}

void MeshBuilder::Sphere(Mesh& mesh, float diameter, int rings, int segments) {
    mesh.Clear();
    // A single ring would have only the two poles, and both tests in the triangle loop would drop
    // its triangles.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    const float radius = diameter * 0.5f;
    for (int ring = 0; ring <= rings; ++ring) {
        const float v = static_cast<float>(ring) / static_cast<float>(rings);
        const float polar = v * Scalar::Pi; // 0 at the bottom pole
        // Runs one past the last segment: the closing column repeats the first one's positions but
        // has u = 1 instead of 0, so a texture does not run backwards across the seam.
        for (int segment = 0; segment <= segments; ++segment) {
            const float u = static_cast<float>(segment) / static_cast<float>(segments);
            const float azimuth = u * 2.0f * Scalar::Pi;
            const Vec3 normal{std::sin(polar) * std::sin(azimuth), -std::cos(polar),
                              std::sin(polar) * std::cos(azimuth)};
            mesh.vertices.push_back(normal * radius);
            mesh.normals.push_back(normal);
            mesh.uv.push_back({u, v});
            mesh.colors.push_back(Color::White());
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t ring = 0; ring < static_cast<uint32_t>(rings); ++ring)
        for (uint32_t segment = 0; segment < static_cast<uint32_t>(segments); ++segment) {
            // With 2 rings and 3 segments the stride is 4, so the first cell has a = 0, b = 4, c =
            // 5, d = 1. Touching the bottom pole, it yields only 1, 5, 4.
            const uint32_t a = ring * stride + segment, b = a + stride, c = b + 1, d = a + 1;
            // b is a ring further up, d a segment further along; the triangles at the poles would be lines.
            if (ring != 0) mesh.triangles.insert(mesh.triangles.end(), {a, d, b});
            if (ring + 1 != static_cast<uint32_t>(rings))
                mesh.triangles.insert(mesh.triangles.end(), {d, c, b});
        }
    mesh.MarkChanged();
}

// One face in the XY plane, centred on the origin and wound to be seen from behind, looking along
// forward.
void MeshBuilder::Quad(Mesh& mesh, float size) {
    mesh.Clear();
    const float h = size * 0.5f;
    AddFace(mesh, Vec3::Zero(), Vec3::Right() * h, Vec3::Up() * h, Vec3::Back());
    mesh.MarkChanged();
}

} // namespace Engine
