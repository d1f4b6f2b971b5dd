#pragma once
// Marks an object that hurts a UnitHealth it touches; the unit reads the amount, the dealer does nothing.
//   {"type": "DamageDealer", "fields": {"damageAmount": {"useConstant": true, "constantValue": 4}}}
#include "Framework/Variables/FloatReference.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Velmora::UIElements {

class DamageDealer : public Engine::ScriptComponent {
public:
    // Health removed per contact.
    VariablesReferences::FloatReference damageAmount;
};

} // namespace Velmora::UIElements
