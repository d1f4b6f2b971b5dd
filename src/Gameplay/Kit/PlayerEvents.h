#pragma once
// What happens to the player, told through game events that menus and feedback listen to.
#include "Framework/Events/GameEvent.h"
#include "Platform/Content/Record.h"
#include "Platform/Objects/Ref.h"

namespace Game::Scripts::Play {

struct PlayerEvents {
    VELMORA_RECORD;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onPlayerDead;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onPlayerAttack;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onPlayerTakeDamage;
};

} // namespace Game::Scripts::Play
