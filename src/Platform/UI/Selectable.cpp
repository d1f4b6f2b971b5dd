/*
 * Turns press events and the interactable flag into a tint on the target graphic. The handlers
 * record the press and then call ApplyTint, which asks CurrentTint for the colour, so no colour is
 * stored as state.
 */
#include "Platform/UI/Selectable.h"

#include "Platform/Content/Reflection.h"

namespace Engine {

// Disabled wins over pressed: a held control shows disabledColor while it is not interactable.
Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    return _pressed ? pressedColor : normalColor;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) _pressed = false;
    ApplyTint();
}

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Drops a press still held, so the control comes back unpressed.
void Selectable::OnDisable() {
    _pressed = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (Graphic* graphic = targetGraphic.TryGet()) graphic->SetTint(CurrentTint());
}

void Selectable::OnPointerDown(const PointerEventData&) {
    _pressed = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

VELMORA_REGISTER(Selectable) {
    type.Base<ScriptComponent>()
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Method<&Selectable::SetInteractable>("SetInteractable");
}

} // namespace Engine
