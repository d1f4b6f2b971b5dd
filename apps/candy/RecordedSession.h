#pragma once
// `--record FILE` and `--replay FILE`: a session recorded to a file, or played again from one, with a line
// for each level it finishes. Desktop players only (Desktop/SessionFile.cpp): the page takes neither option,
// so its Open (Web/NoRecordedSession.cpp) has none to give and the recorder and replayer stay out of it.
#include <memory>
#include <optional>

#include "PlayerOptions.h"

namespace Engine {
class Backend;
class World;
} // namespace Engine

namespace Candy {

class RecordedSession {
public:
    virtual ~RecordedSession() = default;

    // Before the world exists. With --record or --replay, `session` becomes that file's session (a replay
    // names the scene: options.scene); an exit code, with the reason printed, when the file is refused.
    static std::optional<int> Open(PlayerOptions& options, std::unique_ptr<RecordedSession>* session);

    // With the scene found: puts the replay's starting state in place, or starts the recording.
    virtual std::optional<int> Prepare(int scene) = 0;
    virtual bool Replaying() const = 0;
    // The backend the loop runs: the replay (shown through `presenter`, which may be null) or `player`
    // recorded, each reporting the levels it finishes.
    virtual Engine::Backend& Wrap(Engine::Backend& player, Engine::Backend* presenter) = 0;
    // After the loop: the session's last line, then its verdict (an exit code when it did not end well).
    virtual void PrintEnd(const Engine::World& world) const = 0;
    virtual std::optional<int> Finish() = 0;
};

} // namespace Candy
