#pragma once
// The component at the root of every level template: the level's state and its five events.
#include "Managers/LevelEvents.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Game::Scripts::Play {

// The template kit's player, a layer above the managers: the level finds it through the type registry.
class Player;

class Level : public Engine::ScriptComponent {
public:
    enum class State : int { NotLoaded = 0, Loaded = 1, Started = 2, Succeed = 3, Failed = 4 };

    LevelEvents levelEvents;
    State state = State::NotLoaded;

    bool IsFinished() const { return state == State::Succeed || state == State::Failed; }

    // Wired to the first-touch event in the level template: Loaded -> Started.
    void OnFirstTouch();

    // The first Player on an active object of the level's hierarchy (the root first), found on the level's
    // first frame; empty when the level has none.
    const Engine::Ref<Player>& player() const { return _player; }

    void OnFirstFrame() override;

private:
    void FindPlayer();

    Engine::Ref<Player> _player;
};

} // namespace Game::Scripts::Play
