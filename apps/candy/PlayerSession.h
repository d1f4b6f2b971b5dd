#pragma once
// What a player run plays: the command line applied to the process, a recording to play back or one to make,
// the scene to start in; then the chain of backends the loop runs (the bot's finger and the scripted taps,
// the replay or the recorder, the level report, the first-interactive line), and their verdicts at the end.
#include <cstdint>
#include <memory>
#include <optional>

#include "AutoplayBackend.h"
#include "FirstInteractiveFrame.h"
#include "PlayerOptions.h"
#include "RecordedSession.h"

namespace Engine {
class World;
}

namespace Candy {

class PlayerBackend;

class PlayerSession {
public:
    // Before the world exists: applies the options to the process, opens the replay (which names the scene)
    // or starts the recording, and finds the scene. An exit code when the run ends here.
    std::optional<int> Open(PlayerOptions& options);
    // False, with the reason printed, when `level` is past the last level template.
    static bool IsKnownLevel(int level);
    // Loads the scene into `world` and wraps the backend; an exit code when the run ends here.
    std::optional<int> Start(const PlayerOptions& options, Engine::World& world, PlayerBackend& backend);

    // The backend the loop runs, and for how many frames (0: no limit).
    Engine::Backend& Run() { return *_run; }
    uint64_t FrameBudget(const PlayerOptions& options) const { return Replaying() ? 0 : options.frames; }

    // After the loop. The recorded or replayed session's last line.
    void PrintEnd(const Engine::World& world) const;
    // The replay's or the recording's verdict: an exit code when the session did not end well.
    std::optional<int> Finish();
    const AutoplayBackend& Player() const { return *_player; }

private:
    bool Replaying() const { return _recorded && _recorded->Replaying(); }

    std::unique_ptr<RecordedSession> _recorded;
    int _scene = 0;
    std::unique_ptr<AutoplayBackend> _player;
    std::unique_ptr<FirstInteractiveFrame> _interactive;
    Engine::Backend* _run = nullptr;
};

} // namespace Candy
