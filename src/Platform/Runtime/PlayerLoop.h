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
    // maxFrames 0 means no limit. The loop keeps references: `backend` and `world` must outlive it.
    PlayerLoop(Backend& backend, World& world, uint64_t maxFrames)
        : _backend(backend), _world(world), _maxFrames(maxFrames) {}

    // One frame; false once the budget is spent or the platform asks to quit (and then no frame ran).
    bool Step();
    // Flushes what the game stored, as closing the window does.
    void End();
    const PlayerLoopResult& Result() const { return _result; }

    // Steps until the loop is over, then ends it. A platform whose host calls each frame itself has its own
    // way to run the loop (BackendFactory's MadeBackend::runLoop).
    static PlayerLoopResult Run(Backend& backend, World& world, uint64_t maxFrames);

private:
    Backend& _backend;
    World& _world;
    uint64_t _maxFrames;
    PlayerLoopResult _result;
};

} // namespace Engine
