#pragma once
// What happens to an enemy, told through game events.
#include "Framework/Events/GameEvent.h"
#include "Platform/Content/Record.h"
#include "Platform/Objects/Ref.h"

struct EnemyEvents {
    VELMORA_RECORD;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onEnemyDead;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onEnemyAttack;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onEnemyTakeDamage;
};
