/*
 * Lets content assign each enemy event separately, by the name registered here.
 */
#include "Gameplay/Kit/EnemyEvents.h"

VELMORA_REGISTER(EnemyEvents) {
    type.Field("onEnemyDead", &EnemyEvents::onEnemyDead)
        .Field("onEnemyAttack", &EnemyEvents::onEnemyAttack)
        .Field("onEnemyTakeDamage", &EnemyEvents::onEnemyTakeDamage);
}
