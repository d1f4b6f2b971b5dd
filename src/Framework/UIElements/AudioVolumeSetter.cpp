/*
 * Reads a linear volume each frame, converts it to decibels with a stateless helper and writes it
 * to a mixer parameter.
 */
#include "Framework/UIElements/AudioVolumeSetter.h"

#include <cmath>

#include "Platform/Audio/Decibels.h"
#include "Platform/Content/Reflection.h"

namespace Velmora::UIElements {

// A volume of 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
float AudioVolumeSetter::ToDecibels(float linearVolume) {
    // "Not above zero" also catches NaN, which would otherwise reach the mixer.
    return linearVolume > 0 ? 20.0f * std::log10(linearVolume) : Engine::SilentDecibels;
}

void AudioVolumeSetter::OnFrame() {
    mixer->SetFloat(parameterName, ToDecibels(variable.Value()));
}

VELMORA_REGISTER(AudioVolumeSetter) {
    type.Base<Engine::ScriptComponent>()
        .Field("mixer", &AudioVolumeSetter::mixer)
        .Field("parameterName", &AudioVolumeSetter::parameterName)
        .Field("variable", &AudioVolumeSetter::variable);
}

} // namespace Velmora::UIElements
