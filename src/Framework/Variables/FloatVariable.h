#pragma once
// A float shared through a data asset. Changes notify nobody: readers poll `value`; run-time changes live in
// memory only.
#include "Platform/Content/DataAsset.h"

namespace Velmora::VariablesReferences {

class FloatVariable : public Engine::DataAsset {
public:
    float value = 0;

    void SetValue(float val);
    void SetValue(const FloatVariable& val);
    void ApplyChange(float amount);
    void ApplyChange(const FloatVariable& amount);
};

} // namespace Velmora::VariablesReferences
