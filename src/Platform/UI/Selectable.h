#pragma once
// The base of controls a press selects (buttons, sliders, drop-downs): interactable or not, and tinting its
// target graphic by state. The tint is refreshed on every press and release and once per frame (step 8), so
// a control switched off by code shows it before the frame is drawn.
#include "Platform/Math/Color.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/IPointerHandler.h"

namespace Engine {

class Selectable : public ScriptComponent, public IPointerHandler {
public:
    bool interactable = true;
    // The graphic that shows the state; the Graphic on the same object when none is set.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable and on an active object, enabled.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    bool IsPressed() const { return _pressed; }
    Color CurrentTint() const;
    void SetInteractable(bool value);

    void OnPointerDown(const PointerEventData& pointer) override;
    void OnPointerUp(const PointerEventData& pointer) override;

protected:
    Selectable() = default;
    void OnCreate() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void OnAfterFrame() override { ApplyTint(); }
    void ApplyTint();

private:
    bool _pressed = false;
};

} // namespace Engine
