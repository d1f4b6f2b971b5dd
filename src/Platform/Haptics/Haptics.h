#pragma once
// The haptics service: plays one of the vibration kinds through the platform's backend (none when headless)
// and records every request, whatever the backend, so that tests and bots can read what was felt.
// Created on first use through Current(); owned by the world. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "Platform/Haptics/HapticRequest.h"
#include "Platform/Haptics/HapticsBackend.h"
#include "Platform/Runtime/EngineService.h"

namespace Engine {

class Haptics : public EngineService {
public:
    // How many of the latest requests are kept for reading back.
    static constexpr int RecordedCapacity = 32;

    static Haptics& Current();
    // The library call: vibrate `kind`. `host` may carry timed work for multi-pulse patterns on platforms
    // that need a component for it; none is needed here.
    static void Generate(HapticKind kind, bool fallbackToRegularVibration = true, bool rumbleGamepad = false,
                         ScriptComponent* host = nullptr, int gamepadId = -1);

    void Play(HapticRequest request);
    void SetBackend(std::unique_ptr<HapticsBackend> backend) { _backend = std::move(backend); }

    uint64_t RequestCount() const { return _count; }
    // The i-th most recent request (0 is the latest), i below min(RequestCount, RecordedCapacity).
    const HapticRequest& Recent(int i) const;

private:
    std::unique_ptr<HapticsBackend> _backend;
    std::array<HapticRequest, RecordedCapacity> _recent{};
    uint64_t _count = 0;
};

} // namespace Engine
