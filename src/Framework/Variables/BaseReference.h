#pragma once
// The generic form of a constant-or-variable field. Kept for old content only: FloatReference is written out
// for float.
#include <type_traits>

#include "Framework/Variables/BaseVariable.h"
#include "Platform/Objects/Ref.h"

namespace Velmora::VariablesReferences {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

template <typename T, typename V> class [[deprecated("Not work on build")]] BaseReference {
    static_assert(std::is_base_of_v<BaseVariable<T>, V>, "the variable type must hold a T");

public:
    bool useConstant = true;
    T constantValue{};
    Engine::Ref<V> variable;

    BaseReference() = default;
    explicit BaseReference(const T& value) : constantValue(value) {}

    const T& Value() const {
        return useConstant ? constantValue : variable->Value();
    }
    operator T() const {
        return Value();
    }
};

#pragma GCC diagnostic pop

} // namespace Velmora::VariablesReferences
