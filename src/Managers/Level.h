#pragma once
// The component at the root of every level template: the level's state and its five events.
#include "Managers/LevelEvents.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Game::Scripts::Play {

class Level : public Engine::ScriptComponent {
public:
    enum class State : int { NotLoaded = 0, Loaded = 1, Started = 2, Succeed = 3, Failed = 4 };

    LevelEvents levelEvents;
    State state = State::NotLoaded;

    bool IsFinished() const { return state == State::Succeed || state == State::Failed; }

    // Wired to the first-touch event in the level template: Loaded -> Started.
    void OnFirstTouch();

    void OnFirstFrame() override;
};

} // namespace Game::Scripts::Play
