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
    // maxFrames 0 means no limit.
    static PlayerLoopResult Run(Backend& backend, World& world, uint64_t maxFrames);
};

} // namespace Engine
