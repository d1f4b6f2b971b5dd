/*
 * Plays a pattern by rumbling its first pulse immediately and queueing the rest with due times in
 * SDL ticks, which Update must be called regularly to compare with the clock.
 */
#include "Platform/Backends/Sdl/SdlRumble.h"

namespace Engine {

void SdlRumble::Rumble(const HapticPulse& pulse, int gamepadId) {
    for (size_t i = 0; i < _controllers.size(); ++i)
        if (_controllers[i] && (gamepadId < 0 || static_cast<size_t>(gamepadId) == i))
            SDL_GameControllerRumble(_controllers[i], pulse.lowMotor, pulse.highMotor, pulse.milliseconds);
}

void SdlRumble::Play(const HapticRequest& request, const HapticPattern& pattern) {
    if (pattern.pulseCount <= 0) return;
    const int gamepad = request.rumbleGamepad ? request.gamepadId : -1;
    Rumble(pattern.pulses[0], gamepad);
    uint32_t due = SDL_GetTicks();
    for (int i = 1; i < pattern.pulseCount && _pendingCount < static_cast<int>(_pending.size()); ++i) {
        // Each pulse waits for the previous length plus the gap: 30 ms and a 50 ms gap from tick
        // 1000 give 1080.
        due += pattern.pulses[static_cast<size_t>(i - 1)].milliseconds + pattern.gapMilliseconds;
        _pending[static_cast<size_t>(_pendingCount++)] = {pattern.pulses[static_cast<size_t>(i)], due,
                                                          gamepad};
    }
}

void SdlRumble::Update() {
    const uint32_t now = SDL_GetTicks();
    int kept = 0;
    for (int i = 0; i < _pendingCount; ++i) {
        const Pending& pending = _pending[static_cast<size_t>(i)];
        // The signed difference stays right when the 32-bit tick counter wraps: now 0xFFFFFFFB and
        // due 5 give -10, so the pulse waits.
        if (static_cast<int32_t>(now - pending.dueTicks) >= 0)
            Rumble(pending.pulse, pending.gamepadId);
        else
            _pending[static_cast<size_t>(kept++)] = pending;
    }
    _pendingCount = kept;
}

} // namespace Engine
