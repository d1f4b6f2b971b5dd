#pragma once
// The level's one rule: once the level has started (the first touch starts it), `tapsToWin` more taps win it.
// Each tap moves the progress bar.
#include "Framework/Events/FloatEvent.h"
#include "Managers/Level.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"

class TapToWin : public Engine::ScriptComponent {
public:
    Engine::Ref<Game::Scripts::Play::Level> level;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::FloatEvent> onProgressChange;
    int tapsToWin = 1;

protected:
    void OnFrame() override;

private:
    // The touch that starts the level is not one of the taps that win it.
    bool _started = false;
    int _taps = 0;
};
