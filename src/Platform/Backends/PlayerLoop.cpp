#include "Platform/Backends/PlayerLoop.h"

#include "Platform/Backends/Backend.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/Preferences.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "Platform/Runtime/Time.h"
#endif

namespace Engine {
namespace {

struct LoopState {
    Backend& backend;
    World& world;
    uint64_t maxFrames;
    PlayerLoopResult result;
};

// One frame; false once the loop is over.
bool Step(LoopState& state) {
    if (state.maxFrames != 0 && state.result.frames >= state.maxFrames) return false;
    if (!state.backend.PumpEvents(state.world)) {
        state.result.quitRequested = true;
        return false;
    }
    state.world.RunFrame(state.backend.NextFrameTime());
    state.backend.EndFrame(state.world);
    ++state.result.frames;
    return true;
}

#ifdef __EMSCRIPTEN__
// Tells the page how far the game is: frames shown, the last frame's time by the game's clock, and how
// long the browser spent running it.
// clang-format off
EM_JS(void, NoteFrameShown, (double frames, double seconds, double workMilliseconds), {
    Module.velmoraFrameCount = frames;
    Module.velmoraFrameSeconds = seconds;
    if (Module.onVelmoraFrame) Module.onVelmoraFrame(frames, seconds, workMilliseconds);
});
// clang-format on

void BrowserFrame(void* state) {
    LoopState& loop = *static_cast<LoopState*>(state);
    const double started = emscripten_get_now();
    if (Step(loop)) {
        NoteFrameShown(static_cast<double>(loop.result.frames), Time::UnscaledDeltaTime(),
                       emscripten_get_now() - started);
        return;
    }
    emscripten_cancel_main_loop();
    Preferences::FlushShared();
}
#endif

} // namespace

PlayerLoopResult PlayerLoop::Run(Backend& backend, World& world, uint64_t maxFrames) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop and calls a frame at each display refresh. The loop's state outlives this
    // call, which unwinds to the page without running any destructor.
    emscripten_set_main_loop_arg(BrowserFrame, new LoopState{backend, world, maxFrames, {}}, 0, true);
    return {};
#else
    LoopState state{backend, world, maxFrames, {}};
    while (Step(state)) {
    }
    // Quitting flushes what the game stored, as closing the window does.
    Preferences::FlushShared();
    return state.result;
#endif
}

} // namespace Engine
