#pragma once
// The generic form of a shared variable. Kept for old content only: FloatVariable is written out for float.
#include "Platform/Content/DataAsset.h"

namespace Velmora::VariablesReferences {

template <typename T> class [[deprecated("Not work on build")]] BaseVariable : public Engine::DataAsset {
public:
    T& Value() {
        return _value;
    }
    const T& Value() const {
        return _value;
    }

    void SetValue(const T& value) {
        _value = value;
    }
    void SetValue(const BaseVariable& value) {
        _value = value._value;
    }
    // Left to a derived variable that knows how to add its type.
    virtual void ApplyChange(const T&) {}
    virtual void ApplyChange(const BaseVariable&) {}

private:
    T _value{};
};

} // namespace Velmora::VariablesReferences
