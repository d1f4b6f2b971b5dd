/*
 * Runs a PlayerLoop as the browser's main-loop callback: one Step per call, each completed step
 * reported to the page, then End once Step returns false.
 */
#include "Platform/Backends/Web/BrowserLoop.h"

#include <emscripten/emscripten.h>

#include "Platform/Runtime/Time.h"

namespace Engine {
namespace {

// clang-format off
EM_JS(void, NoteFrameShown, (double frames, double seconds, double workMilliseconds), {
    Module.velmoraFrameCount = frames;
    Module.velmoraFrameSeconds = seconds;
    if (Module.onVelmoraFrame) Module.onVelmoraFrame(frames, seconds, workMilliseconds);
});
// clang-format on

void BrowserFrame(void* state) {
    PlayerLoop& loop = *static_cast<PlayerLoop*>(state);
    const double started = emscripten_get_now();
    if (loop.Step()) {
        NoteFrameShown(static_cast<double>(loop.Result().frames), Time::UnscaledDeltaTime(),
                       emscripten_get_now() - started);
        return;
    }
    // Cancelled before End, so no later callback steps a loop that has ended.
    emscripten_cancel_main_loop();
    loop.End();
}

} // namespace

PlayerLoopResult BrowserLoop::Run(Backend& backend, World& world, uint64_t maxFrames) {
    // The loop outlives this call, which unwinds to the page.
    emscripten_set_main_loop_arg(BrowserFrame, new PlayerLoop(backend, world, maxFrames), 0, true);
    // Only satisfies the signature: the simulated infinite loop requested above leaves by
    // throwing.
    return {};
}

} // namespace Engine
