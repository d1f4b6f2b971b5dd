// What the development inspector costs a frame of the game: the shipped game scene with a level, offscreen at
// the desktop window's size, each frame run whole (game code, physics, drawing, finished on the GPU) without
// an inspector, with one that is closed, and with one that is open, the three taken in turn in every
// iteration so that all of them see the same machine. The world's clock stands still, so every frame is the
// same frame. Development builds only (the inspector is not in the others).
#include <benchmark/benchmark.h>

#ifdef VELMORA_INSPECTOR
#include <GLES3/gl3.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>

#include "Managers/LevelManager.h"
#include "OffscreenContext.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Inspector/InspectorOverlay.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"

using namespace Engine;
using Velmora::Managers::LevelManager;

namespace {

constexpr int Width = 540, Height = 960;
// A level whose shape every version of the level list keeps (the house), so figures stay comparable.
constexpr int BenchLevel = 5;
constexpr float FrameTime = 1.0f / 60.0f;

void InspectorCost(benchmark::State& state) {
    const std::unique_ptr<GlContext> context = MakeOffscreenContext(state, Width, Height);
    if (!context) return;
    auto world = std::make_unique<World>();
    Renderer& renderer = world->AddService<Renderer>(Width, Height);
    DataFolder::SetOverride(std::filesystem::temp_directory_path() / "velmora-inspector-bench");
    ContentPaths::SetAssetsRoot(VELMORA_SOURCE_DIR "/assets");
    HeadlessBackend backend{FrameTime, true};
    std::string error;
    if (!world->Scenes().LoadNow(1, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    backend.Run(*world, 2);
    LevelManager::Instance().LoadLevel(BenchLevel);
    backend.Run(*world, 2);
    world->GetClock().timeScale = 0; // the same frame again and again
    if (!renderer.Ready()) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    // One inspector (Dear ImGui has one current context), opened and closed between the frames.
    InspectorOverlay inspector(context->Window(), context->NativeContext());

    using Clock = std::chrono::steady_clock;
    enum Kind : size_t { Without, Closed, Open, Kinds };
    std::array<Clock::duration, Kinds> spent{};
    const auto frame = [&](size_t kind) {
        if (kind != Without) inspector.SetOpen(kind == Open);
        const Clock::time_point started = Clock::now();
        backend.Run(*world, 1);
        if (kind != Without) inspector.Draw(*world, FrameTime);
        glFinish(); // the frame is done, as a swap would wait for it
        spent[kind] += Clock::now() - started;
    };
    for (int warm = 0; warm < 10; ++warm)
        for (size_t kind = 0; kind < Kinds; ++kind)
            frame(kind);
    spent = {};
    int64_t frames = 0;
    for (auto _ : state) {
        for (size_t kind = 0; kind < Kinds; ++kind)
            frame(kind);
        ++frames;
    }
    const auto ms = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(frames);
    };
    state.counters["without_ms"] = ms(spent[Without]);
    state.counters["closed_ms"] = ms(spent[Closed]);
    state.counters["open_ms"] = ms(spent[Open]);
    state.counters["closed_ratio"] = ms(spent[Closed]) / ms(spent[Without]);
    state.counters["open_ratio"] = ms(spent[Open]) / ms(spent[Without]);
    world.reset(); // GPU objects go while the context is still current
    Preferences::ResetShared();
}
BENCHMARK(InspectorCost)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
#else
namespace {
void InspectorCost(benchmark::State& state) {
    state.SkipWithError("the inspector is in development builds: configure with -DVELMORA_DEVELOPMENT=ON");
}
BENCHMARK(InspectorCost);
} // namespace
#endif
