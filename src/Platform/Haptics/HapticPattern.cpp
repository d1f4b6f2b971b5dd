/*
 * Maps each haptic kind to a fixed pattern of equal pulses, built by Repeat. The patterns are
 * plain values; playing them is left to the caller.
 */
#include "Platform/Haptics/HapticPattern.h"

#include <cstddef>

namespace Engine {
namespace {

// `count` must not exceed 3, the size of `pulses`. Unused slots stay zero, and readers should go
// by `pulseCount`.
constexpr HapticPattern Repeat(int count, HapticPulse pulse, uint16_t gap = 0) {
    HapticPattern pattern;
    for (int i = 0; i < count; ++i)
        pattern.pulses[static_cast<std::size_t>(i)] = pulse;
    pattern.pulseCount = count;
    pattern.gapMilliseconds = gap;
    return pattern;
}

} // namespace

HapticPattern HapticPattern::For(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection:
        return Repeat(1, {0, 12288, 10});
    case HapticKind::Success:
        return Repeat(2, {16384, 24576, 40}, 60);
    case HapticKind::Warning:
        return Repeat(2, {32768, 32768, 60}, 80);
    case HapticKind::Failure:
        // Lasts 3 * 50 + 2 * 60 = 270 ms, since the gap falls only between pulses.
        return Repeat(3, {49152, 32768, 50}, 60);
    case HapticKind::LightImpact:
        return Repeat(1, {8192, 24576, 20});
    case HapticKind::MediumImpact:
        return Repeat(1, {24576, 36864, 30});
    case HapticKind::HeavyImpact:
        return Repeat(1, {49152, 49152, 40});
    case HapticKind::RigidImpact:
        return Repeat(1, {8192, 65535, 15});
    case HapticKind::SoftImpact:
        return Repeat(1, {32768, 4096, 45});
    case HapticKind::None:
        break;
    }
    // Also reached by a number outside the enumeration, which game code can pass; the empty
    // pattern has no pulses.
    return {};
}

HapticPattern HapticPattern::RegularVibration() {
    return Repeat(1, {65535, 65535, 400});
}

} // namespace Engine
