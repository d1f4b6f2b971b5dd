/*
 * Registers the enemy component so that content can fill its events.
 */
#include "Gameplay/Kit/Enemy.h"

#include "Platform/Content/Reflection.h"

VELMORA_REGISTER(Enemy) {
    type.Base<Engine::ScriptComponent>().Field("enemyEvents", &Enemy::enemyEvents);
}
