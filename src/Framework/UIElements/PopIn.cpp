/*
 * Grows an element through a tween that OnEnable restarts and OnFrame advances once the delay has
 * been waited out.
 */
#include "Framework/UIElements/PopIn.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/Time.h"
#include "Platform/UI/RectTransform.h"

namespace Velmora::UIElements {

void PopIn::OnEnable() {
    _waited = 0;
    _tween.Start(fromScale, 1, seconds, ease);
    // Scale 0 hides the element (and its children) until the delay is over.
    Apply(delaySeconds > 0 ? 0 : fromScale);
}

void PopIn::OnFrame() {
    if (!_tween.Running()) return;
    const float step = Engine::Time::UnscaledDeltaTime();
    // The frame that completes the delay falls through and gives its whole step to the tween, so
    // growth starts at once; with no delay this block is skipped.
    if (_waited < delaySeconds) {
        _waited += step;
        if (_waited < delaySeconds) return;
    }
    Apply(_tween.Step(step));
}

void PopIn::Apply(float scale) {
    if (Engine::Ref<Engine::RectTransform> layout = GetComponent<Engine::RectTransform>()) layout->scale = scale;
}

VELMORA_REGISTER(PopIn) {
    type.Base<Engine::ScriptComponent>()
        .Field("fromScale", &PopIn::fromScale)
        .Field("seconds", &PopIn::seconds)
        .Field("delaySeconds", &PopIn::delaySeconds)
        .Field("ease", &PopIn::ease);
}

} // namespace Velmora::UIElements
