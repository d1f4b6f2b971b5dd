#pragma once
// Mixer levels are decibels; OpenAL gains are linear amplitudes.
#include <cmath>

namespace Engine {

// At or below this the level is silence.
inline constexpr float SilentDecibels = -80.0f;

inline float DecibelsToLinear(float decibels) {
    return decibels <= SilentDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

} // namespace Engine
