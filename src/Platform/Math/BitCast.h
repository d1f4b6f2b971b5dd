#pragma once
// The one place that picks std::bit_cast: the web toolchain's standard library lacks it, and the compilers'
// builtin does the same there.
#include <bit>

namespace Engine {

template <class To, class From> constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

} // namespace Engine
