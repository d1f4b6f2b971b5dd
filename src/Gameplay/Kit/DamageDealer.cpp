/*
 * Registers the damage amount as a content field and adds no behaviour.
 */
#include "Gameplay/Kit/DamageDealer.h"

namespace Velmora::UIElements {

VELMORA_REGISTER(DamageDealer) {
    type.Base<Engine::ScriptComponent>().Field("damageAmount", &DamageDealer::damageAmount);
}

} // namespace Velmora::UIElements
