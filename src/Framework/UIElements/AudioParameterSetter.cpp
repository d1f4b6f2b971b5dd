/*
 * Normalises a variable between two bounds each frame, shapes it with a curve and writes the
 * result to a mixer.
 */
#include "Framework/UIElements/AudioParameterSetter.h"

#include <algorithm>

#include "Platform/Content/Reflection.h"

namespace Velmora::UIElements {

void AudioParameterSetter::OnFrame() {
    const float low = min.Value(), high = max.Value();
    // Equal bounds would divide by zero. With low 2, high 10 and value 4, t is 0.25; reversed
    // bounds work too, giving 0.75.
    const float t = low == high ? 0.0f : std::clamp((variable.Value() - low) / (high - low), 0.0f, 1.0f);
    mixer->SetFloat(parameterName, curve.Evaluate(t));
}

VELMORA_REGISTER(AudioParameterSetter) {
    type.Base<Engine::ScriptComponent>()
        .Field("mixer", &AudioParameterSetter::mixer)
        .Field("parameterName", &AudioParameterSetter::parameterName)
        .Field("variable", &AudioParameterSetter::variable)
        .Field("min", &AudioParameterSetter::min)
        .Field("max", &AudioParameterSetter::max)
        .Field("curve", &AudioParameterSetter::curve);
}

} // namespace Velmora::UIElements
