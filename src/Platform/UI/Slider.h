#pragma once
// A value between minValue and maxValue, shown by a fill rectangle and a handle and set by dragging along the
// slider. The drag area is the handle's parent rectangle (else the fill's parent, else the slider's own).
#include "Platform/Content/ResponseList.h"
#include "Platform/Objects/Ref.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Selectable.h"

namespace Engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider final : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Set it through SetValue, which clamps, rounds and notifies; drawing reads it clamped.
    float value = 0;
    // Called with the new value whenever SetValue or a drag changes it.
    ResponseList<float> onValueChanged;

    float Value() const { return Clamped(value); }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0..1 between minValue and maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    // Moves the fill and the handle to show the value.
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& pointer) override;
    void OnDrag(const PointerEventData& pointer) override;

protected:
    void OnEnable() override;
    void OnAfterFrame() override;

private:
    float Clamped(float raw) const;
    bool Set(float newValue, bool notify);
    void SetFromPointer(Vec2 screenPoint);
    Ref<RectTransform> DragArea() const;
};

} // namespace Engine
