// The candy game as shipped, on its largest level: one lick frame and one crack frame of the candy controller
// (the touch held, nothing cracking: the steady state), the whole headless game frame while licking (the
// game's frame budget), and loading the level with its outline sampling.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "JsonParseAnchor.h"
#include "Gameplay/Candy/CandyBot.h"
#include "Gameplay/Candy/Crack.h"
#include "Managers/LevelManager.h"
#include "Managers/Settings/GameSettings.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/Resources.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Input/InputEvent.h"
#include "Platform/Log/Log.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/MeshHolder.h"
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
            if (const std::optional<InputEvent> touch = bot.NextTouch()) {
                world.GetInput().Queue(*touch);
                lastFinger = touch->position;
            }
            backend.Run(world, 1);
        }
    }
    // Holds the finger still where it is for the next frame: the needle stays over the part of the outline it
    // has licked, so the frame does all of its work without the stage moving on. Touches go straight into the
    // input system, as the player's backends send them (scripting the headless backend would allocate).
    void HoldStill() {
        InputEvent move;
        move.type = InputEvent::Type::TouchMove;
        move.position = lastFinger;
        world.GetInput().Queue(move);
    }

    World world;
    HeadlessBackend backend{1.0f / 60.0f, true};
    CandyBot bot;
    Vec2 lastFinger;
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
    state.counters["still licking"] = crack.progress ? 1 : 0;
}
BENCHMARK(LickFrame)->Unit(benchmark::kMicrosecond);

void GameFrameWhileLicking(benchmark::State& state) {
    CandyGame game;
    game.Run(30);
    for (int i = 0; i < 60; ++i) { // the needle settles
        game.HoldStill();
        game.backend.Run(game.world, 1);
    }
    const size_t pointsLeft = game.Crack().test->points.size();
    const size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        game.HoldStill();
        game.backend.Run(game.world, 1);
    }
    Report(state, before);
    state.counters["level"] = game.level;
    state.counters["points consumed meanwhile"] =
        static_cast<double>(pointsLeft - game.Crack().test->points.size());
}
BENCHMARK(GameFrameWhileLicking)->Unit(benchmark::kMicrosecond);

void CrackFrame(benchmark::State& state) {
    CandyGame game;
    ::Crack& crack = game.Crack();
    for (int frames = 0; crack.stageController->progress != Progress::crack || !crack.progress; ++frames) {
        if (frames > 60 * 120) throw std::runtime_error("the bot did not reach the crack stage");
        game.Run(1);
    }
    // The finger held on the middle of the candy, which is no piece: a full crack step that cracks nothing.
    const Vec3 middle = Camera::Main()->WorldToScreenPoint(crack.piecesRoot->transform().Position());
    game.backend.TouchDown(0, {middle.x, middle.y});
    game.backend.Run(game.world, 1);
    game.backend.TouchMove(0, {middle.x, middle.y});
    game.backend.Run(game.world, 1);
    const size_t piecesLeft = crack.Pieces().size();
    const size_t before = AllocationCounter::Count();
    for (auto _ : state)
        crack.OnFrame();
    Report(state, before);
    state.counters["pieces cracked meanwhile"] = static_cast<double>(piecesLeft - crack.Pieces().size());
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
    state.counters["json_parse_us"] = MicrosecondsToParse(VELMORA_SOURCE_DIR "/assets/Resources/Levels/Level" +
                                                          std::to_string(game.level) + ".json");
}
BENCHMARK(LoadLargestLevel)->Unit(benchmark::kMicrosecond);

} // namespace
