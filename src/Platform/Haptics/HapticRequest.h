#pragma once
// One request to vibrate, as the caller made it.
#include <cstdint>

#include "Platform/Haptics/HapticKind.h"

namespace Engine {

class ScriptComponent;

struct HapticRequest {
    HapticKind kind = HapticKind::None;
    // Play the device's plain vibration where no pattern can be played.
    bool fallbackToRegularVibration = true;
    // Also rumble a gamepad (the one numbered `gamepadId`; -1: every connected one).
    bool rumbleGamepad = false;
    int gamepadId = -1;
    // Game time and frame of the request.
    double gameTime = 0;
    uint64_t frame = 0;
};

} // namespace Engine
