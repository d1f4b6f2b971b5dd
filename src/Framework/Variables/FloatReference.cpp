/*
 * Resolves a float at each read, from either its own constant or a shared variable.
 */
#include "Framework/Variables/FloatReference.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::VariablesReferences {

// useConstant keeps its default of true, so FloatReference(2.5f) reads 2.5 with no variable set.
FloatReference::FloatReference(float value) : constantValue(value) {}

float FloatReference::Value() const {
    return useConstant ? constantValue : variable->value;
}

VELMORA_REGISTER(FloatReference) {
    type.Field("useConstant", &FloatReference::useConstant)
        .Field("constantValue", &FloatReference::constantValue)
        .Field("variable", &FloatReference::variable);
}

} // namespace Velmora::VariablesReferences
