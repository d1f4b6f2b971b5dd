#pragma once
// The player loop in the browser, which owns the loop and calls a frame at each display refresh. After each
// frame the page learns how far the game is: Module.velmoraFrameCount, Module.velmoraFrameSeconds and, if the
// page defines it, Module.onVelmoraFrame(frames, seconds, workMilliseconds).
#include <cstdint>

#include "Platform/Runtime/PlayerLoop.h"

namespace Engine {

class BrowserLoop {
public:
    // Never returns: the caller's stack is given back to the page without running any destructor, so
    // `backend` and `world` must live on the heap.
    static PlayerLoopResult Run(Backend& backend, World& world, uint64_t maxFrames);
};

} // namespace Engine
