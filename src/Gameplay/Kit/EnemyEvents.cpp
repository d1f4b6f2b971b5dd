/*
 * Registers the enemy's events by name, so content can assign a game event to each.
 */
#include "Gameplay/Kit/EnemyEvents.h"

#include "Platform/Content/Reflection.h"

VELMORA_REGISTER(EnemyEvents) {
    type.Field("onEnemyDead", &EnemyEvents::onEnemyDead)
        .Field("onEnemyAttack", &EnemyEvents::onEnemyAttack)
        .Field("onEnemyTakeDamage", &EnemyEvents::onEnemyTakeDamage);
}
