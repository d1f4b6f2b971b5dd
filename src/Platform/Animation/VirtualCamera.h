#pragma once
// A camera rig's procedural noise: every frame (step 8, after everything has moved) it offsets its object's
// local position and rotation by smooth Perlin noise, on top of wherever other code put the object; the
// offset of the previous frame is taken out first, so the noise never accumulates. Amplitude gain scales the
// offsets, frequency gain the speed of the noise; a shake raises both and lets them fall. Game time drives
// it, so it stands still while the game is paused.
#include "Platform/Math/Quat.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {

class VirtualCamera final : public ScriptComponent {
public:
    float amplitudeGain = 1;
    float frequencyGain = 1;
    // Offsets at an amplitude gain of 1: local position (parent units) and rotation (degrees) per axis.
    Vec3 positionAmplitude;
    Vec3 rotationAmplitude{1, 1, 1};
    // Noise cycles per second at a frequency gain of 1.
    float frequency = 1;
    // Picks an independent stretch of noise for this rig.
    int seed = 0;

    void SetAmplitudeGain(float gain) { amplitudeGain = gain; }
    void SetFrequencyGain(float gain) { frequencyGain = gain; }
    // The offsets applied this frame.
    Vec3 PositionOffset() const { return _positionOffset; }
    Quat RotationOffset() const { return _rotationOffset; }

protected:
    void OnAfterFrame() override;
    void OnDisable() override;

private:
    void RemoveOffset();
    float Noise(int channel) const;

    float _phase = 0;
    Vec3 _positionOffset;
    Quat _rotationOffset;
};

} // namespace Engine
