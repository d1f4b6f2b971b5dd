// The renderer's frame, offscreen on whatever GLES driver is present (Mesa's llvmpipe on a machine without a
// GPU, where rasterising is CPU work on the driver's own threads): 200 lit meshes, and a canvas of 30 quads.
#include <GLES3/gl3.h>

#include <memory>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "OffscreenContext.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Backends/Sdl/GlContext.h"
#include "Platform/Content/Resources.h"
#include "Platform/Log/Log.h"
#include "Platform/Rendering/Light.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/MeshBuilder.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

using namespace Engine;

namespace {

// Times whole frames run through a headless backend and counts the allocations they make, for two
// kinds of content. Each benchmark makes the GL context first, builds a world whose renderer has
// the same size, and runs ten untimed frames. It then times single frames, each closed by
// glFinish. The allocation count is read on both sides of the timed loop, and Report publishes the
// difference beside the renderer's own statistics.
constexpr int Width = 540, Height = 960;

std::unique_ptr<GlContext> MakeContext(benchmark::State& state) {
    return MakeOffscreenContext(state, Width, Height);
}

// Ownership moves into the world's resources, and the caller keeps only the returned reference.
// The cast down to T is unchecked, so it relies on getting back the asset just passed in; each
// path is used once per world.
template <typename T> T& Add(World& world, const std::string& path, std::unique_ptr<T> asset) {
    return static_cast<T&>(world.Resources().Add(path, std::move(asset)));
}

// Draw calls and triangles are taken as they stand after the loop, while allocations are divided
// by the iteration count: 500 over 100 iterations shows as 5.
void Report(benchmark::State& state, const Renderer& renderer, size_t allocations) {
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["triangles"] = renderer.Stats().triangles;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// 200 objects on a grid: spheres and cubes, one in ten transparent, all lit by one light.
void RenderMeshes(benchmark::State& state) {
    std::unique_ptr<GlContext> context = MakeContext(state);
    if (!context) return;
    {
        // Declared after the context and inside its own block, so the world is torn down while the
        // context still exists.
        World world;
        Renderer& renderer = world.AddService<Renderer>(Width, Height);
        renderer.SetKeepStillScene(false); // the meshes stand still, and each frame draws them
        auto sphere = std::make_unique<Mesh>();
        MeshBuilder::Sphere(*sphere, 0.8f);
        auto cube = std::make_unique<Mesh>();
        MeshBuilder::Cube(*cube, 0.7f);
        Mesh* meshes[2] = {&Add(world, "Bench/Sphere", std::move(sphere)),
                           &Add(world, "Bench/Cube", std::move(cube))};
        auto opaque = std::make_unique<Material>();
        opaque->color = {1, 0.5f, 0.7f, 1};
        auto glass = std::make_unique<Material>();
        glass->color = {0.6f, 0.9f, 1, 0.4f};
        glass->transparent = true;
        Material* materials[2] = {&Add(world, "Bench/Opaque", std::move(opaque)),
                                  &Add(world, "Bench/Glass", std::move(glass))};
        const int count = static_cast<int>(state.range(0));
        for (int i = 0; i < count; ++i) {
            Ref<SceneObject> object = SceneObject::Create("Mesh");
            // Ten columns, x from -4.5 to 4.5, and twenty rows, y from -7.6 to 7.6: object 199
            // lands at (4.5, 7.6, 5). Past 200 objects the rows wrap, and x and y repeat.
            object->transform().SetPosition({static_cast<float>(i % 10) - 4.5f,
                                             static_cast<float>(i / 10 % 20) * 0.8f - 7.6f, 4.0f + (i % 3)});
            object->AddComponent<MeshHolder>()->mesh = Ref<Mesh>(meshes[i % 2]);
            // Multiples of ten are even, so every glass object is a sphere in the first column: 20
            // of the 200.
            object->AddComponent<MeshRenderer>()->material = Ref<Material>(materials[i % 10 == 0 ? 1 : 0]);
        }
        SceneObject::Create("Sun")->AddComponent<Light>();
        Ref<SceneObject> camera = SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});

        HeadlessBackend backend;
        backend.Run(world, 10); // uploads done, lists at their working size
        // Drains the warm-up's GL work, which would otherwise be charged to the first timed frame.
        glFinish();
        const size_t before = AllocationCounter::Count();
        for (auto _ : state) {
            backend.Run(world, 1);
            glFinish(); // the frame is done, as a swap would wait for it
        }
        // The count is read before Report's body runs, so filling the counters adds nothing to it.
        Report(state, renderer, AllocationCounter::Count() - before);
    }
}
BENCHMARK(RenderMeshes)->Arg(200)->Unit(benchmark::kMillisecond);

// A canvas of 30 quads, a third of them sampling a glyph atlas, over an empty scene.
void RenderCanvas(benchmark::State& state) {
    std::unique_ptr<GlContext> context = MakeContext(state);
    if (!context) return;
    {
        World world;
        Renderer& renderer = world.AddService<Renderer>(Width, Height);
        auto atlas = std::make_shared<Texture>(Bitmap(256, 256, 1));
        atlas->EditImage().Fill({1, 1, 1, 0.8f});
        const int count = static_cast<int>(state.range(0));
        // The lambda holds the atlas and count by reference, so frames may run only while this
        // block's locals live.
        renderer.SetCanvasSource([&](UIDrawList& list) {
            for (int i = 0; i < count; ++i) {
                // Five columns in steps of 200 by 150; quads of 180 by 120 never overlap. Quad 29
                // starts at (800, 750).
                const float x = static_cast<float>(i % 5) * 200, y = static_cast<float>(i / 5) * 150;
                UIQuad quad;
                quad.corners = {Vec2{x, y}, Vec2{x + 180, y}, Vec2{x + 180, y + 120}, Vec2{x, y + 120}};
                quad.uvs = {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
                quad.color = {0.9f, 0.4f, 0.6f, 0.9f};
                // Quads 0, 3, 6 and so on are textured, so a textured quad is always followed by
                // an untextured one. The quad gets a raw pointer; the shared pointer outside keeps
                // the atlas alive.
                quad.texture = i % 3 == 0 ? atlas.get() : nullptr;
                list.AddQuad(quad);
            }
        });
        HeadlessBackend backend;
        backend.Run(world, 10);
        glFinish();
        const size_t before = AllocationCounter::Count();
        for (auto _ : state) {
            backend.Run(world, 1);
            glFinish();
        }
        Report(state, renderer, AllocationCounter::Count() - before);
        state.counters["quads"] = renderer.Stats().canvasQuads;
    }
}
BENCHMARK(RenderCanvas)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
