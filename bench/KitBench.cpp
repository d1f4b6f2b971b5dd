// What the template kit costs: a frame of its demo scene with every controller busy, and a pool request that
// walks 1,000 copies to the one free at the end.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Gameplay/Kit/ObjectPooler.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Content/BuildList.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Input/KeyCode.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/World.h"

using namespace Engine;

namespace {

int KitSceneIndex() {
    const BuildList build = BuildList::Load(nullptr);
    for (size_t i = 0; i < build.scenes.size(); ++i)
        if (build.scenes[i] == "Scenes/Kit") return static_cast<int>(i);
    return -1;
}

// The finger holds the joystick up and the arrow key is down, so the player, the ball, the car and the
// walkers all move; the obstacles turn and shuttle, the launcher fires pooled copies, the cameras follow.
void KitSceneFrame(benchmark::State& state) {
    Application::ResetForNewRun();
    ContentPaths::SetAssetsRoot(VELMORA_SOURCE_DIR "/assets");
    {
        World world;
        HeadlessBackend backend(1.0f / 60.0f, true);
        if (!world.Scenes().LoadNow(KitSceneIndex())) {
            state.SkipWithError("the kit scene does not load");
            return;
        }
        backend.TouchDown(0, {300, 300});
        backend.Run(world, 1);
        backend.TouchMove(0, {300, 420});
        backend.KeyDown(KeyCode::UpArrow);
        backend.Run(world, 120); // past the first frames and the pool's filling
        const size_t before = AllocationCounter::Count();
        for (auto _ : state)
            backend.Run(world, 1);
        state.counters["allocs_per_frame"] = benchmark::Counter(
            static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
    }
    ContentPaths::ClearOverride();
}
BENCHMARK(KitSceneFrame)->Unit(benchmark::kMicrosecond);

void PoolHandOutFrom1000(benchmark::State& state) {
    World world;
    Ref<SceneObject> coin = SceneObject::Create("Coin");
    coin->SetTag("Coin");
    Ref<ObjectPooler> pool = SceneObject::Create("Pool")->AddComponent<ObjectPooler>();
    pool->itemsToPool.push_back({coin, 1000, false});
    world.RunFrame(1.0f / 60.0f);
    for (size_t i = 0; i + 1 < pool->pooledObjects.size(); ++i)
        pool->pooledObjects[i]->SetActive(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(pool->GetPooledObject("Coin"));
}
BENCHMARK(PoolHandOutFrom1000);

} // namespace
