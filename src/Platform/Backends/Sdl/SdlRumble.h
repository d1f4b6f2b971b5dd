#pragma once
// Vibration on desktop: the haptic kinds' patterns (Platform/Haptics/HapticPattern.h) played as controller
// rumble. The first pulse starts at once; later pulses wait in a short queue that the backend drives each
// frame. With no controller connected, requests are only recorded by the haptics service.
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_timer.h>

#include <array>
#include <cstdint>

#include "Platform/Haptics/HapticsBackend.h"

namespace Engine {

class SdlRumble {
public:
    explicit SdlRumble(const std::array<SDL_GameController*, 4>& controllers) : _controllers(controllers) {}

    void Play(const HapticRequest& request, const HapticPattern& pattern);
    // Starts pulses whose time has come.
    void Update();

private:
    struct Pending {
        HapticPulse pulse;
        uint32_t dueTicks = 0;
        int gamepadId = -1;
    };
    void Rumble(const HapticPulse& pulse, int gamepadId);

    const std::array<SDL_GameController*, 4>& _controllers;
    std::array<Pending, 8> _pending{};
    int _pendingCount = 0;
};

// The haptics service's view of the rumble; the backend owns the rumble and outlives the world.
class SdlRumbleBackend final : public HapticsBackend {
public:
    explicit SdlRumbleBackend(SdlRumble& rumble) : _rumble(rumble) {}
    void Play(const HapticRequest& request, const HapticPattern& pattern) override {
        _rumble.Play(request, pattern);
    }

private:
    SdlRumble& _rumble;
};

} // namespace Engine
