// The outline sampler on a large outline: the hash beside the point list against a scan of the list per
// facing triangle (the plain reading of the duplicate test), on the same mesh.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Gameplay/Candy/test.h"
#include "Platform/Log/Log.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

using namespace Engine;

namespace {

// A ring band of `triangles` facing -z: the shape of a stamped outline.
void FillOutline(Mesh& mesh, int triangles) {
    const int quads = triangles / 2;
    for (int i = 0; i <= quads; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(quads);
        mesh.vertices.push_back({std::cos(angle) * 2.0f, std::sin(angle) * 2.0f, 0});
        mesh.vertices.push_back({std::cos(angle) * 2.1f, std::sin(angle) * 2.1f, 0});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(quads); ++i) {
        const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh.triangles.insert(mesh.triangles.end(), {a, b, c, b, d, c});
    }
}

// The duplicate test read literally: scan the list for every facing triangle.
float LinearScan(const Mesh& mesh, Vec3 direction, const Transform& transform, std::vector<Vec3>& points) {
    const Vec3 d = direction.Normalized();
    const Matrix4x4 toWorld = transform.LocalToWorldMatrix();
    double sum = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
                   c = mesh.vertices[mesh.triangles[t + 2]];
        const float f = Vec3::Dot(Vec3::Cross(c - a, b - a), d);
        if (!(f > 0)) continue;
        sum += f;
        const Vec3 p = toWorld.MultiplyPoint3x4(a);
        bool found = false;
        for (const Vec3& q : points)
            found = found || (q.x == p.x && q.y == p.y && q.z == p.z);
        if (!found) points.push_back(p);
    }
    return static_cast<float>(sum * 0.5);
}

void SamplerWithHash(benchmark::State& state) {
    World world;
    Ref<test> sampler = SceneObject::Create("Outline")->AddComponent<test>();
    Mesh mesh;
    FillOutline(mesh, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sampler->points.clear();
        benchmark::DoNotOptimize(sampler->CalculateFacingArea(mesh, {0, 0, -1}));
    }
    state.counters["points"] = static_cast<double>(sampler->points.size());
}
BENCHMARK(SamplerWithHash)->Arg(20000)->Unit(benchmark::kMicrosecond);

void SamplerLinearScan(benchmark::State& state) {
    World world;
    Ref<SceneObject> outline = SceneObject::Create("Outline");
    Mesh mesh;
    FillOutline(mesh, static_cast<int>(state.range(0)));
    std::vector<Vec3> points;
    for (auto _ : state) {
        points.clear();
        benchmark::DoNotOptimize(LinearScan(mesh, {0, 0, -1}, outline->transform(), points));
    }
    state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(SamplerLinearScan)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
