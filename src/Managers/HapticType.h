#pragma once
// The vibration kinds game code asks for; the numbers match the haptics library's kinds one for one, and a
// kind is handed over by its number.
#include "Platform/Haptics/HapticKind.h"

namespace Velmora::Managers {

enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

inline Engine::HapticKind ToHapticKind(HapticType type) {
    return static_cast<Engine::HapticKind>(static_cast<int>(type));
}

} // namespace Velmora::Managers
