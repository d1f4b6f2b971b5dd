#pragma once
// A control that calls its response list when clicked: pressed and released over the same button while it is
// interactable.
#include "Platform/Content/ResponseList.h"
#include "Platform/UI/Selectable.h"

namespace Engine {

class Button final : public Selectable {
public:
    ResponseList<> onClick;

    // Clicks the button from code (when interactable), as a tap would.
    void Press();

    void OnPointerClick(const PointerEventData& pointer) override;
};

} // namespace Engine
