#pragma once
// The end of a player run: what was played, then the exit code (1 when the replay or the recording did not
// end well, the screenshot was not written or the bot lost a level).
#include "Platform/Runtime/PlayerLoop.h"

#include "PlayerOptions.h"

namespace Engine {
class World;
}

namespace Candy {

class PlayerBackend;
class PlayerSession;

class PlayerReport {
public:
    static int Finish(const PlayerOptions& options, const Engine::PlayerLoopResult& result,
                      Engine::World& world, PlayerSession& session, const PlayerBackend& backend);
};

} // namespace Candy
