/*
 * Exposes the enemy's event set to content as a single field.
 */
#include "Gameplay/Kit/Enemy.h"

VELMORA_REGISTER(Enemy) {
    type.Base<Engine::ScriptComponent>().Field("enemyEvents", &Enemy::enemyEvents);
}
