// What the game's own picture costs the renderer: the shipped game scene and one level, offscreen at the
// desktop window's size, on whatever GLES driver is present (Mesa's llvmpipe on a machine without a GPU,
// where rasterising is CPU work). The world stands still while the same frame is drawn again and again,
// once while licking and once in the crack stage, so only drawing is measured (the still scene's
// kept picture is turned off).
#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Gameplay/Candy/CandyBot.h"
#include "Gameplay/Candy/Crack.h"
#include "Managers/LevelManager.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Backends/Sdl/GlContext.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/SceneManager.h"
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

class RenderedGame {
public:
    explicit RenderedGame(benchmark::State& state) {
        GlContext::Options options;
        options.offscreen = true;
        options.width = Width;
        options.height = Height;
        std::string error;
        context = GlContext::Create(options, &error);
        if (!context) {
            state.SkipWithError(error.c_str());
            return;
        }
        world = std::make_unique<World>();
        renderer = &world->AddService<Renderer>(Width, Height);
        renderer->SetKeepStillScene(false); // the same frame again and again, and each one drawn
        DataFolder::SetOverride(std::filesystem::temp_directory_path() / "velmora-render-bench");
        ContentPaths::SetAssetsRoot(VELMORA_SOURCE_DIR "/assets");
        if (!world->Scenes().LoadNow(1, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Run(2);
        LevelManager::Instance().LoadLevel(BenchLevel);
        Run(2);
        LevelManager::Instance().CurrentLevel()->OnFirstTouch();
    }
    ~RenderedGame() {
        world.reset(); // GPU objects go while the context is still current
        Preferences::ResetShared();
    }

    bool Ready() const { return world && renderer->Ready(); }
    Crack& Candy() { return *FindComponent<Crack>(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (const std::optional<InputEvent> touch = bot.NextTouch()) world->GetInput().Queue(*touch);
            backend.Run(*world, 1);
        }
    }

    std::unique_ptr<GlContext> context;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
    HeadlessBackend backend{1.0f / 60.0f, true};
    CandyBot bot;
};

void Measure(benchmark::State& state, RenderedGame& game) {
    for (int i = 0; i < 5; ++i) // uploads done, lists at their working size
        game.renderer->Render();
    glFinish();
    const size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        game.renderer->Render();
        glFinish(); // the frame is done, as a swap would wait for it
    }
    const RenderStats& stats = game.renderer->Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(AllocationCounter::Count() - before),
                                                            benchmark::Counter::kAvgIterations);
}

void RenderLickFrame(benchmark::State& state) {
    RenderedGame game(state);
    if (!game.Ready()) return;
    while (!game.Candy().GoodToGo())
        game.Run(1);
    game.Run(45); // the needle on the outline, part of it licked
    Measure(state, game);
}
BENCHMARK(RenderLickFrame)->Unit(benchmark::kMillisecond);

void RenderCrackFrame(benchmark::State& state) {
    RenderedGame game(state);
    if (!game.Ready()) return;
    Crack& crack = game.Candy();
    for (int frames = 0; crack.stageController->progress != Progress::crack; ++frames) {
        if (frames > 60 * 120) {
            state.SkipWithError("the bot did not reach the crack stage");
            return;
        }
        game.Run(1);
    }
    game.Run(120); // a few pieces off and falling
    Measure(state, game);
}
BENCHMARK(RenderCrackFrame)->Unit(benchmark::kMillisecond);

} // namespace
