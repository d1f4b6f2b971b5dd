#pragma once
// The player's backend, picked by the backend factory from the command line (a window, an offscreen surface
// for a screenshot, or none), with the renderer, the screenshot and the inspector set up on its surface.
// Where no picture can be made for a headless run, it says why and plays on without one.
//
// A desktop window or offscreen surface opens on a thread of its own while the first frames run
// (OpeningSurface): the game's start loads meanwhile, and the first frame that is drawn waits for it. Whether
// it opened is then known only there: a window that cannot open ends the run (Failed, with its exit code).
#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/Backends/BackendFactory.h"
#include "Platform/Backends/BackendOpening.h"
#include "Platform/Backends/OpeningSurface.h"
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

    Engine::Backend& Base() { return _opening ? static_cast<Engine::Backend&>(*_opening) : *_made.backend; }
    // What shows the world's picture: null when nothing is drawn.
    Engine::Backend* Presenter() { return _opening || _made.surface ? &Base() : nullptr; }
    void StartPacing();
    bool ScreenshotWritten() const;
    // After the loop: waits for a surface still opening (a run may end before any frame is drawn), so that
    // one that cannot open is reported; the exit code of a run whose window could not open.
    std::optional<int> Finish();
    // Runs `run` (Base() or a backend wrapping it) the way the platform drives frames.
    Engine::PlayerLoopResult RunLoop(Engine::Backend& run, Engine::World& world, uint64_t maxFrames) {
        return _made.runLoop(run, world, maxFrames);
    }

private:
    PlayerBackend(const PlayerOptions& options, Engine::World& world) : _options(options), _world(world) {}
    // What was opened, made the backend the frames run on: its renderer attached, or the fallback. Null when
    // the run ends (`_failed` says with what).
    Engine::Backend* Settle(Engine::BackendOpening::Opened& opened);
    void SetUpSurface();

    // A copy: in the browser main's stack is given back while the loop runs.
    const PlayerOptions _options;
    Engine::World& _world;
    Engine::MadeBackend _made;
    // A surface whose renderer could not start, kept: the world's renderer frees its GPU objects in it.
    Engine::MadeBackend _unusable;
    std::unique_ptr<Engine::OpeningSurface> _opening;
    bool _pacing = false;
    std::optional<int> _failed;
};

} // namespace Candy
