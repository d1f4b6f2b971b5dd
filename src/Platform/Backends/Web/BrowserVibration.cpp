#include "Platform/Backends/Web/BrowserVibration.h"

#include <emscripten/emscripten.h>

#include <array>

namespace {

// `durations` alternates on and off times; a call made outside a user gesture may be refused, which is fine.
// clang-format off
EM_JS(void, VibrateInBrowser, (const int* durations, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
    const pattern = [];
    for (let i = 0; i < count; ++i) pattern.push(HEAP32[(durations >> 2) + i]);
    try {
        navigator.vibrate(pattern);
    } catch (e) {
    }
});
// clang-format on

} // namespace

namespace Engine {

void BrowserVibration::Play(const HapticRequest&, const HapticPattern& pattern) {
    std::array<int, 2 * 3> durations{};
    int count = 0;
    for (int i = 0; i < pattern.pulseCount && i < static_cast<int>(pattern.pulses.size()); ++i) {
        if (i > 0) durations[static_cast<size_t>(count++)] = pattern.gapMilliseconds;
        durations[static_cast<size_t>(count++)] = pattern.pulses[static_cast<size_t>(i)].milliseconds;
    }
    if (count > 0) VibrateInBrowser(durations.data(), count);
}

} // namespace Engine
