/*
 * Passes clicks from pointers and from code through one interactable check before the response
 * list is invoked.
 */
#include "Platform/UI/Button.h"

#include "Platform/Content/Reflection.h"

namespace Engine {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

VELMORA_REGISTER(Button) {
    type.Base<Selectable>().Field("onClick", &Button::onClick).Method<&Button::Press>("Press");
}

} // namespace Engine
