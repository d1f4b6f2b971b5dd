#pragma once
// Every frame: sends a shared linear volume to a mixer parameter in decibels, 20·log10(v), and -80 dB
// (silence) for a volume of 0 or less, never minus infinity.
#include <string>

#include "Framework/Variables/FloatReference.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Velmora::UIElements {

class AudioVolumeSetter : public Engine::ScriptComponent {
public:
    Engine::Ref<Engine::AudioMixer> mixer;
    std::string parameterName;
    VariablesReferences::FloatReference variable;

    static float ToDecibels(float linearVolume);

protected:
    void OnFrame() override;
};

} // namespace Velmora::UIElements
