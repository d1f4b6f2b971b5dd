#include "Gameplay/Candy/test.h"


#include "Gameplay/Candy/ExactPointSet.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Debug/DebugDraw.h"
#include "Platform/Scene/Transform.h"

using Engine::Vec3;


float test::CalculateFacingArea(const Engine::Mesh& mesh, Vec3 direction) {
    const Vec3 d = direction.Normalized();
    const auto& indices = mesh.triangles;
    const auto& vertices = mesh.vertices;
    const Engine::Matrix4x4 toWorld = transform().LocalToWorldMatrix();
    // The hash mirrors the list so the duplicate test costs no scan per triangle.
    ExactPointSet listed;
    listed.reserve(points.size() + indices.size() / 3);
    listed.insert(points.begin(), points.end());
    double sum = 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() ||
            indices[t + 2] >= vertices.size())
            continue; // a mesh that says otherwise was refused when it loaded; never read past its vertices
        const Vec3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
        const float f = Vec3::Dot(Vec3::Cross(c - a, b - a), d);
        if (!(f > 0)) continue;
        sum += f;
        const Vec3 p = toWorld.MultiplyPoint3x4(a);
        if (listed.insert(p).second) points.push_back(p);
    }
    return static_cast<float>(sum * 0.5);
}

void test::OnDebugDraw() {
    for (const Vec3& point : points)
        Engine::DebugDraw::Sphere(point, 0.02f);
}

VELMORA_REGISTER(test) {
    type.Base<Engine::ScriptComponent>().Field("meshFilter", &test::meshFilter);
}
