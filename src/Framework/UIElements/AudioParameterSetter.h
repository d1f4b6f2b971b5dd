#pragma once
// Every frame: maps a shared variable between min and max onto 0..1 (clamped; 0 when min equals max), looks
// the result up on a curve and sends it to a mixer parameter.
#include <string>

#include "Framework/Variables/FloatReference.h"
#include "Platform/Animation/AnimationCurve.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Velmora::UIElements {

class AudioParameterSetter : public Engine::ScriptComponent {
public:
    // Mixer to set the parameter in.
    Engine::Ref<Engine::AudioMixer> mixer;
    // Name of the parameter to set in the mixer.
    std::string parameterName;
    // Variable to send to the mixer parameter.
    VariablesReferences::FloatReference variable;
    // Minimum value of the variable that is mapped to the curve.
    VariablesReferences::FloatReference min;
    // Maximum value of the variable that is mapped to the curve.
    VariablesReferences::FloatReference max;
    // Curve to evaluate in order to look up a final value to send as the parameter.
    // T=0 is when variable == min
    // T=1 is when variable == max
    Engine::AnimationCurve curve;

protected:
    void OnFrame() override;
};

} // namespace Velmora::UIElements
