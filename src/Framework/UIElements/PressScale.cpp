/*
 * Drives the scale of a UI element from the pressed state of the control beside it. On a change of
 * that state, OnFrame starts a tween, which it then steps frame by frame, handing the result to
 * Apply. Apply records that scale in _scale, so a release halfway through the shrink grows back
 * from the size reached.
 */
#include "Framework/UIElements/PressScale.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/Time.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Selectable.h"

namespace Velmora::UIElements {

void PressScale::OnFrame() {
    Engine::Ref<Engine::Selectable> control = GetComponent<Engine::Selectable>();
    const bool pressed = control && control->IsPressed();
    // Start resets the elapsed time, so starting on each held frame would keep the tween at its
    // beginning.
    if (pressed != _pressed) {
        _pressed = pressed;
        if (pressed)
            _tween.Start(_scale, pressedScale, pressSeconds, pressEase);
        else
            _tween.Start(_scale, 1, releaseSeconds, releaseEase);
    }
    if (_tween.Running()) Apply(_tween.Step(Engine::Time::UnscaledDeltaTime()));
}

// A button hidden while held (the settings button hides itself) comes back at its own size.
void PressScale::OnDisable() {
    _pressed = false;
    Apply(1);
}

void PressScale::Apply(float scale) {
    _scale = scale;
    if (Engine::Ref<Engine::RectTransform> layout = GetComponent<Engine::RectTransform>()) layout->scale = scale;
}

VELMORA_REGISTER(PressScale) {
    type.Base<Engine::ScriptComponent>()
        .Field("pressedScale", &PressScale::pressedScale)
        .Field("pressSeconds", &PressScale::pressSeconds)
        .Field("releaseSeconds", &PressScale::releaseSeconds)
        .Field("pressEase", &PressScale::pressEase)
        .Field("releaseEase", &PressScale::releaseEase);
}

} // namespace Velmora::UIElements
