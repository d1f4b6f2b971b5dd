#pragma once
// The player's backend, picked by the backend factory from the command line (a window, an offscreen surface
// for a screenshot, or none), with the renderer, the screenshot and the inspector set up on its surface.
// Where no picture can be made for a headless run, it says why and plays on without one.
#include <cstdint>
#include <memory>

#include "Platform/Backends/BackendFactory.h"
#include "PlayerOptions.h"

namespace Engine {
class World;
}

namespace Candy {

class PlayerBackend {
public:
    // nullptr, with the reason printed and `exitCode` set, when the run ends here.
    static std::unique_ptr<PlayerBackend> Create(const PlayerOptions& options, Engine::World& world,
                                                 int* exitCode);

    Engine::Backend& Base() { return *_made.backend; }
    // The surface the world is drawn on; null when nothing is drawn.
    Engine::SurfaceBackend* Surface() const { return _made.surface; }
    bool ScreenshotWritten() const;
    // Runs `run` (Base() or a backend wrapping it) the way the platform drives frames.
    Engine::PlayerLoopResult RunLoop(Engine::Backend& run, Engine::World& world, uint64_t maxFrames) {
        return _made.runLoop(run, world, maxFrames);
    }

private:
    void SetUpSurface(const PlayerOptions& options);

    Engine::MadeBackend _made;
    // A surface whose renderer could not start, kept: the world's renderer frees its GPU objects in it.
    Engine::MadeBackend _unusable;
};

} // namespace Candy
