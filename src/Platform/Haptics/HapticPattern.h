#pragma once
// What each kind feels like on a rumble motor pair (the desktop backend drives a game controller's two motors
// with these; motor strengths 0..65535, as SDL_GameControllerRumble takes them):
//
//   kind          pulses  low    high   ms   gap ms   feel
//   Selection     1       0      12288  10   -        a faint tick
//   Success       2       16384  24576  40   60       two light taps
//   Warning       2       32768  32768  60   80       two firm buzzes
//   Failure       3       49152  32768  50   60       three heavy buzzes
//   LightImpact   1       8192   24576  20   -        a light knock
//   MediumImpact  1       24576  36864  30   -        a knock
//   HeavyImpact   1       49152  49152  40   -        a thump
//   RigidImpact   1       8192   65535  15   -        a sharp, high click
//   SoftImpact    1       32768  4096   45   -        a dull, low bump
//   None          0       -      -      -    -        nothing
//
// Where no pattern can be played and the caller allows it, the plain vibration (one 400 ms pulse at full
// strength on both motors) stands in.
#include <array>
#include <cstdint>

#include "Platform/Haptics/HapticKind.h"

namespace Engine {

struct HapticPulse {
    uint16_t lowMotor = 0;
    uint16_t highMotor = 0;
    uint16_t milliseconds = 0;
};

struct HapticPattern {
    std::array<HapticPulse, 3> pulses{};
    int pulseCount = 0;
    // Pause between two pulses.
    uint16_t gapMilliseconds = 0;

    // The pattern of a kind; an unknown number gets None's (nothing).
    static HapticPattern For(HapticKind kind);
    static HapticPattern RegularVibration();
};

} // namespace Engine
