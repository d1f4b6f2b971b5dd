#pragma once
// An offscreen GL context for benchmarks that render; skips the benchmark, saying why, when none can be made.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Platform/Backends/Sdl/GlContext.h"

inline std::unique_ptr<Engine::GlContext> MakeOffscreenContext(benchmark::State& state, int width, int height) {
    Engine::GlContext::Options options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    std::string error;
    std::unique_ptr<Engine::GlContext> context = Engine::GlContext::Create(options, &error);
    if (!context) state.SkipWithError(error.c_str());
    return context;
}
