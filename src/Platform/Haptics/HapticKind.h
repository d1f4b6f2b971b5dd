#pragma once
// The vibration kinds the haptics service plays. The numbers are part of the contract: game code hands its
// own kind over by number.
namespace Engine {

enum class HapticKind {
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

inline constexpr int HapticKindCount = 10;

} // namespace Engine
