// The entry point of every benchmark: the engine log stays quiet so that it does not time the console.
#include <benchmark/benchmark.h>

#include "Platform/Log/Log.h"

int main(int argc, char** argv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
