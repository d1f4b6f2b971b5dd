// What analytics costs a frame: the log's end of frame with nothing to write, and with one progression event
// formatted and written.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "AllocationCounter.h"
#include "Platform/Analytics/Analytics.h"
#include "Platform/Analytics/AnalyticsLog.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

using namespace Engine;

namespace {

std::filesystem::path BenchFile() {
    return std::filesystem::temp_directory_path() /
           ("velmora-flow-bench-" + std::to_string(::getpid()) + ".jsonl");
}

void AnalyticsIdleFrameEnd(benchmark::State& state) {
    World world;
    AnalyticsLog& log = world.AddService<AnalyticsLog>(BenchFile());
    const size_t before = AllocationCounter::Count();
    for (auto _ : state)
        log.EndFrame();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(AnalyticsIdleFrameEnd);

// One event per frame, formatted and appended with one write: far more than a game sends (a few per level).
void AnalyticsEventPerFrame(benchmark::State& state) {
    {
        World world;
        AnalyticsLog& log = world.AddService<AnalyticsLog>(BenchFile());
        for (auto _ : state) {
            log.Progression(ProgressionStatus::Start, "World_01", "12", "");
            log.EndFrame();
        }
    }
    std::filesystem::remove(BenchFile());
}
BENCHMARK(AnalyticsEventPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
