// The candy game as shipped, on its largest level: one lick frame and one crack frame of the candy controller
// (the touch held, nothing cracking: the steady state), the whole headless game frame while licking (the
// game's frame budget), and loading the level with its outline sampling.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Gameplay/Candy/CandyBot.h"
#include "Gameplay/Candy/Crack.h"
#include "Managers/LevelManager.h"
#include "Managers/Settings/GameSettings.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Content/Resources.h"
#include "Platform/Log/Log.h"
#include "Platform/Rendering/MeshFilter.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"

using namespace Engine;
using Velmora::Managers::LevelManager;

namespace {

// The level whose outline mesh has the most triangles.
int LargestLevel() {
    const int total = Game::Settings::GameSettings::Current()->totalLevelCount;
    int largest = 0;
    size_t most = 0;
    for (int i = 0; i < total; ++i) {
        const Ref<SceneObject> level = Resources::Load<SceneObject>("Levels/Level" + std::to_string(i));
        const Ref<test> outline = level ? level->GetComponentInChildren<test>(true) : Ref<test>();
        if (!outline || !outline->meshFilter || !outline->meshFilter->mesh) continue;
        if (const size_t size = outline->meshFilter->mesh->triangles.size(); size > most) {
            most = size;
            largest = i;
        }
    }
    return largest;
}

// The game scene with the largest level started and the needle in place.
class CandyGame {
public:
    CandyGame() {
        DataFolder::SetOverride(std::filesystem::temp_directory_path() / "velmora-candy-bench");
        ContentPaths::SetAssetsRoot(VELMORA_SOURCE_DIR "/assets");
        std::string error;
        if (!world.Scenes().LoadNow(1, &error)) throw std::runtime_error(error);
        Run(2);
        level = LargestLevel();
        LevelManager::Instance().LoadLevel(level);
        Run(2);
        LevelManager::Instance().CurrentLevel()->OnFirstTouch();
        while (!Crack().GoodToGo())
            Run(1);
    }
    ~CandyGame() { Preferences::ResetShared(); }

    ::Crack& Crack() { return *FindComponent<::Crack>(); }
    // One frame with the bot's finger.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            const CandyBot::Finger finger = bot.Next();
            if (finger.down)
                fingerDown ? backend.TouchMove(0, finger.position) : backend.TouchDown(0, finger.position);
            else if (fingerDown)
                backend.TouchUp(0, finger.position);
            fingerDown = finger.down;
            backend.Run(world, 1);
        }
    }
    // Holds the finger still where it is for the next frames.
    void HoldStill() { backend.TouchMove(0, bot.Next().position); }

    World world;
    HeadlessBackend backend{1.0f / 60.0f, true};
    CandyBot bot;
    bool fingerDown = false;
    int level = 0;
};

void Report(benchmark::State& state, size_t allocationsBefore) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(AllocationCounter::Count() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
}

void LickFrame(benchmark::State& state) {
    CandyGame game;
    game.Run(30); // licking, the finger held on the outline
    ::Crack& crack = game.Crack();
    const size_t before = AllocationCounter::Count();
    for (auto _ : state)
        crack.OnFrame();
    Report(state, before);
    state.counters["points left"] = static_cast<double>(crack.test->points.size());
}
BENCHMARK(LickFrame)->Unit(benchmark::kMicrosecond);

void GameFrameWhileLicking(benchmark::State& state) {
    CandyGame game;
    game.Run(30);
    const size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        game.HoldStill();
        game.backend.Run(game.world, 1);
    }
    Report(state, before);
    state.counters["level"] = game.level;
}
BENCHMARK(GameFrameWhileLicking)->Unit(benchmark::kMicrosecond);

void CrackFrame(benchmark::State& state) {
    CandyGame game;
    ::Crack& crack = game.Crack();
    for (int frames = 0; crack.stageController->progress != Progress::crack || !crack.progress; ++frames) {
        if (frames > 60 * 120) throw std::runtime_error("the bot did not reach the crack stage");
        game.Run(1);
    }
    game.Run(1); // the finger on the first piece, which cracks
    const size_t before = AllocationCounter::Count();
    // Held on the falling piece with the crack interval not yet over: a full crack step that cracks nothing.
    for (auto _ : state)
        crack.OnFrame();
    Report(state, before);
}
BENCHMARK(CrackFrame)->Unit(benchmark::kMicrosecond);

void LoadLargestLevel(benchmark::State& state) {
    CandyGame game;
    LevelManager& manager = LevelManager::Instance();
    for (auto _ : state) {
        manager.LoadLevel(game.level);
        game.backend.Run(game.world, 1); // the level's first frame samples its outline
    }
    state.counters["points"] = game.Crack().pieceHold;
}
BENCHMARK(LoadLargestLevel)->Unit(benchmark::kMicrosecond);

} // namespace
