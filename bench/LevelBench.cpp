// Game flow as shipped: replacing the current level with a template from assets/ (destroy, instantiate,
// analytics, preferences flush).
#include <filesystem>

#include <benchmark/benchmark.h>

#include "JsonParseAnchor.h"

#include "Managers/LevelManager.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"

using namespace Engine;

namespace {

// Argument 0: the same level again (the stored index does not change, nothing is written); 1: alternating
// levels, so every load also flushes the preferences file (fsync included).
void LoadLevelFromAssets(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "velmora-level-bench";
    DataFolder::SetOverride(folder);
    ContentPaths::SetAssetsRoot(VELMORA_SOURCE_DIR "/assets");
    {
        World world;
        Velmora::Managers::LevelManager& manager = Velmora::Managers::LevelManager::Instance();
        manager.LoadLevel(0); // the template is cached from here on, as in play
        int next = 0;
        for (auto _ : state) {
            manager.LoadLevel(next);
            if (state.range(0) == 1) next = 1 - next;
        }
    }
    state.counters["json_parse_us"] = MicrosecondsToParse(VELMORA_SOURCE_DIR "/assets/Resources/Levels/Level0.json");
    Preferences::ResetShared();
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoadLevelFromAssets)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
