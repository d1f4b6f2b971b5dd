#pragma once
// Runs frames of a world through a backend until the frame budget is spent or the platform quits.
#include <cstdint>

namespace Engine {

class Backend;
class World;

struct PlayerLoopResult {
    uint64_t frames = 0;
    bool quitRequested = false;
};

class PlayerLoop {
public:
    // maxFrames 0 means no limit. In the browser the page calls each frame and this call never returns; the
    // caller's stack is given back to the page, so `backend` and `world` must live on the heap.
    static PlayerLoopResult Run(Backend& backend, World& world, uint64_t maxFrames);
};

} // namespace Engine
