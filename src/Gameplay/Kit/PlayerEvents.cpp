/*
 * Registers the record's three event references under their names, so content can set them by
 * those names.
 */
#include "Gameplay/Kit/PlayerEvents.h"

#include "Platform/Content/Reflection.h"

using Game::Scripts::Play::PlayerEvents;

VELMORA_REGISTER(PlayerEvents) {
    type.Field("onPlayerDead", &PlayerEvents::onPlayerDead)
        .Field("onPlayerAttack", &PlayerEvents::onPlayerAttack)
        .Field("onPlayerTakeDamage", &PlayerEvents::onPlayerTakeDamage);
}
