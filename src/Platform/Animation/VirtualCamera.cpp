/*
 * Adds Perlin noise to a transform as a removable offset. Each frame RemoveOffset takes out what
 * was stored last time, the phase advances, and a new offset is computed, stored and applied. The
 * stored offsets must match what the transform carries, since they are the only means of undoing
 * it.
 */
#include "Platform/Animation/VirtualCamera.h"

#include <stb_perlin.h>

#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

// Each channel reads its own line through the noise field; the off-grid offsets keep clear of the lattice,
// where Perlin noise is always 0.
float VirtualCamera::Noise(int channel) const {
    // Channel 2 with seed 1 reads the line y = 15.12, z = 3.42. The remainder keeps z small enough
    // for a float to hold its fraction, and seeds 4096 apart share their noise.
    return stb_perlin_noise3(_phase, 7.31f * static_cast<float>(channel) + 0.5f,
                             3.17f * static_cast<float>(seed % 4096) + 0.25f, 0, 0, 0);
}

void VirtualCamera::RemoveOffset() {
    Transform& moved = transform();
    moved.SetLocalPosition(moved.LocalPosition() - _positionOffset);
    // The offset was multiplied on the right, so its inverse must go there too: (R * O) * O⁻¹ = R.
    moved.SetLocalRotation(moved.LocalRotation() * _rotationOffset.Inverse());
    // Cleared so that a second removal, such as disabling before the next frame, changes nothing.
    _positionOffset = {};
    _rotationOffset = Quat::Identity();
}

void VirtualCamera::OnAfterFrame() {
    RemoveOffset();
    // Wrapping keeps the phase precise in long sessions. The noise repeats every 256 units and
    // 4096 is 16 times that, so the wrap causes no jump.
    _phase = Scalar::Repeat(_phase + Time::DeltaTime() * frequency * frequencyGain, 4096);
    // Six separate channels keep the axes from moving in step.
    const Vec3 position{Noise(0), Noise(1), Noise(2)};
    const Vec3 rotation{Noise(3), Noise(4), Noise(5)};
    _positionOffset = Vec3::Scale(positionAmplitude, position) * amplitudeGain;
    _rotationOffset = Quat::Euler(Vec3::Scale(rotationAmplitude, rotation) * amplitudeGain);
    Transform& moved = transform();
    moved.SetLocalPosition(moved.LocalPosition() + _positionOffset);
    moved.SetLocalRotation(moved.LocalRotation() * _rotationOffset);
}

void VirtualCamera::OnDisable() {
    RemoveOffset();
}

VELMORA_REGISTER(VirtualCamera) {
    type.Base<ScriptComponent>()
        .Field("amplitudeGain", &VirtualCamera::amplitudeGain)
        .Field("frequencyGain", &VirtualCamera::frequencyGain)
        .Field("positionAmplitude", &VirtualCamera::positionAmplitude)
        .Field("rotationAmplitude", &VirtualCamera::rotationAmplitude)
        .Field("frequency", &VirtualCamera::frequency)
        .Field("seed", &VirtualCamera::seed)
        .Method<&VirtualCamera::SetAmplitudeGain>("SetAmplitudeGain")
        .Method<&VirtualCamera::SetFrequencyGain>("SetFrequencyGain");
}

} // namespace Engine
