/*
 * Registers damageAmount by name, so that scene content can set it for each dealer.
 */
#include "Gameplay/Kit/DamageDealer.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::UIElements {

VELMORA_REGISTER(DamageDealer) {
    type.Base<Engine::ScriptComponent>().Field("damageAmount", &DamageDealer::damageAmount);
}

} // namespace Velmora::UIElements
