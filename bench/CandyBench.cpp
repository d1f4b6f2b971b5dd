// The outline sampler on a large outline: the hash beside the point list against a scan of the list per
// facing triangle (the plain reading of the duplicate test), on the same mesh. And the licked outline's
// set-up on a stamped band of the same size, against the sampler on that band in the same run.
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Gameplay/Candy/LickedOutline.h"
#include "Gameplay/Candy/test.h"
#include "Platform/Rendering/MeshHolder.h"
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

// A stamped band of `triangles` facing -z as the level generator makes it: per step along a circle a centre
// vertex and one either side (outer, inner), four triangles fanned from the centre, so the sampled points are the centres
// and every side vertex belongs to the centre nearest it.
void FillStampedBand(Mesh& mesh, int triangles) {
    const int steps = triangles / 4;
    for (int i = 0; i < steps; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
        for (float radius : {2.0f, 2.06f, 1.94f})
            mesh.vertices.push_back({std::cos(angle) * radius, std::sin(angle) * radius, 0});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(steps); ++i) {
        const uint32_t j = (i + 1) % static_cast<uint32_t>(steps);
        const uint32_t c = 3 * i, l = c + 1, r = c + 2, cj = 3 * j, lj = cj + 1, rj = cj + 2;
        mesh.triangles.insert(mesh.triangles.end(), {c, l, lj, c, lj, cj, c, cj, rj, c, rj, r});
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

namespace {

// The licked outline's set-up (which vertices belong to which sampled point) on its first frame, and the
// sampler's pass over the same band timed right after; both run once per level load.
void LickedOutlineSetUp(benchmark::State& state) {
    World world;
    Ref<SceneObject> outline = SceneObject::Create("Outline");
    Mesh mesh;
    FillStampedBand(mesh, static_cast<int>(state.range(0)));
    Ref<MeshHolder> holder = outline->AddComponent<MeshHolder>();
    holder->mesh = Ref<Mesh>(&mesh);
    Ref<test> sampler = outline->AddComponent<test>();
    sampler->meshFilter = holder;
    sampler->CalculateFacingArea(mesh, {0, 0, -1});
    const std::vector<Color> colors = mesh.colors;
    std::chrono::duration<double, std::micro> setUp{0};
    for (auto _ : state) {
        state.PauseTiming();
        mesh.colors = colors;
        Ref<LickedOutline> licked = outline->AddComponent<LickedOutline>();
        licked->sampler = sampler;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        static_cast<ScriptComponent&>(*licked).OnFrame();
        setUp += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        if (licked->LickedCount() != 0) state.SkipWithError("the set-up painted licked points");
        DestroyImmediate(licked);
        state.ResumeTiming();
    }
    std::vector<Vec3> points;
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        sampler->points.clear();
        benchmark::DoNotOptimize(sampler->CalculateFacingArea(mesh, {0, 0, -1}));
    }
    const std::chrono::duration<double, std::micro> sampling = std::chrono::steady_clock::now() - start;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["set_up_us"] = setUp.count() / iterations;
    state.counters["sampler_us"] = sampling.count() / iterations;
    state.counters["ratio"] = setUp.count() / sampling.count();
    state.counters["points"] = static_cast<double>(sampler->points.size());
}
BENCHMARK(LickedOutlineSetUp)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
