#pragma once
// A float field of a component that holds either a constant or a shared FloatVariable; readers use Value()
// (or the float itself) and need not know which.
#include "Framework/Variables/FloatVariable.h"
#include "Platform/Content/Record.h"
#include "Platform/Objects/Ref.h"

namespace Velmora::VariablesReferences {

class FloatReference {
public:
    VELMORA_RECORD;

    bool useConstant = true;
    float constantValue = 0;
    Engine::Ref<FloatVariable> variable;

    FloatReference() = default;
    explicit FloatReference(float value);

    // With useConstant false and no variable set this throws Engine::NullReferenceError, like every other
    // missing editor-set reference: the call that reads it fails and the engine reports it.
    float Value() const;
    operator float() const { return Value(); }
};

} // namespace Velmora::VariablesReferences
