#pragma once
// The five events of a level, set in each level template.
#include "Framework/Events/GameEvent.h"
#include "Platform/Content/Record.h"
#include "Platform/Scene/Component.h"

namespace Game::Scripts::Play {

struct LevelEvents {
    VELMORA_RECORD;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onLevelLoad;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent>
        onLevelUnload; // for authors; no code raises it
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onLevelStart;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onLevelSuccess;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onLevelFail;
};

// Raising an event the template left unset is an authoring error: it is logged, and play goes on.
void RaiseLevelEvent(const Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent>& levelEvent,
                     const char* eventName, const Engine::Component& level);

} // namespace Game::Scripts::Play
