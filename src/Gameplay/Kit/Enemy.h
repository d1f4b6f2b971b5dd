#pragma once
// Marks an enemy and holds its events, which the designer raises from whatever hurts or kills it (a unit's
// health responses, say).
//   {"type": "Enemy", "fields": {"enemyEvents": {"onEnemyDead": {"asset": "Kit/Events/EnemyDead"}}}}
#include "Gameplay/Kit/EnemyEvents.h"
#include "Platform/Scene/ScriptComponent.h"

class Enemy : public Engine::ScriptComponent {
public:
    EnemyEvents enemyEvents;
};
