/*
 * Overwrites or adds to the shared float in place, with no clamping, and registers the asset type
 * for reflection.
 */
#include "Framework/Variables/FloatVariable.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::VariablesReferences {

void FloatVariable::SetValue(float val) {
    value = val;
}

void FloatVariable::SetValue(const FloatVariable& val) {
    value = val.value;
}

void FloatVariable::ApplyChange(float amount) {
    value += amount;
}

void FloatVariable::ApplyChange(const FloatVariable& amount) {
    // Passing the variable itself doubles it: 3 becomes 6.
    value += amount.value;
}

VELMORA_REGISTER(FloatVariable) {
    type.Base<Engine::DataAsset>()
        .Field("value", &FloatVariable::value)
        .Method<static_cast<void (FloatVariable::*)(float)>(&FloatVariable::SetValue)>("SetValue")
        .Method<static_cast<void (FloatVariable::*)(float)>(&FloatVariable::ApplyChange)>("ApplyChange")
        .AssetMenu("Velmora/Game Variables/Float Variable", "New Float Variable", 0);
}

} // namespace Velmora::VariablesReferences
