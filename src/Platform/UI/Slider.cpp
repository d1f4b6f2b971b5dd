/*
 * Turns pointer positions and numbers set by code into one clamped value, and shows it by moving
 * anchors. A press or drag runs from SetFromPointer through SetNormalizedValue and SetValue into
 * Set, which stores, redraws and then notifies. Bounds and direction are read at each use, so the
 * UpdateVisuals after each frame also shows fields that were written directly.
 */
#include "Platform/UI/Slider.h"

#include <cmath>

#include "Platform/Content/Reflection.h"

namespace Engine {
namespace {
bool Vertical(SliderDirection direction) {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}
bool Reversed(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}
} // namespace

// The bounds are sorted first, so minValue may be the larger. A rounded value is clamped again to
// the whole numbers inside the range: for 0.5..3.5, a raw 3.5 rounds to 4 and comes back as 3. A
// range holding none, such as 0.2..0.8, skips the rounding.
float Slider::Clamped(float raw) const {
    const float low = Scalar::Min(minValue, maxValue), high = Scalar::Max(minValue, maxValue);
    float clamped = Scalar::Clamp(raw, low, high);
    if (wholeNumbers && std::ceil(low) <= std::floor(high))
        clamped = Scalar::Clamp(std::round(clamped), std::ceil(low), std::floor(high));
    return clamped;
}

// NaN and infinities are refused and change nothing. The value is stored and shown before the
// callbacks run, so they find the slider already updated.
bool Slider::Set(float newValue, bool notify) {
    if (!std::isfinite(newValue)) return false;
    const float clamped = Clamped(newValue);
    const bool changed = clamped != value;
    value = clamped;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(clamped);
    return changed;
}

void Slider::SetValue(float newValue) {
    Set(newValue, true);
}
void Slider::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

float Slider::NormalizedValue() const {
    return Scalar::InverseLerp(minValue, maxValue, Value());
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Scalar::LerpUnclamped(minValue, maxValue, Scalar::Clamp01(normalized)));
}

void Slider::UpdateVisuals() {
    const float shown = NormalizedValue();
    const int axis = Vertical(direction) ? 1 : 0;
    const bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.TryGet()) {
        fill->anchorMin[axis] = reversed ? 1 - shown : 0;
        fill->anchorMax[axis] = reversed ? 1 : shown;
    }
    if (RectTransform* handle = handleRect.TryGet()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - shown : shown;
    }
}

// The parent is measured because the part itself moves with the value. A part whose parent has no
// RectTransform is passed over for the next.
Ref<RectTransform> Slider::DragArea() const {
    for (const Ref<RectTransform>& part : {handleRect, fillRect})
        if (part)
            if (SceneObject* parent = part->sceneObject().Parent())
                if (Ref<RectTransform> area = parent->GetComponent<RectTransform>()) return area;
    return GetComponent<RectTransform>();
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    Ref<RectTransform> area = DragArea();
    if (!area) return;
    const Rect rect = area->ScreenRect();
    const bool vertical = Vertical(direction);
    float t = vertical ? Scalar::InverseLerp(rect.YMin(), rect.YMax(), screenPoint.y)
                       : Scalar::InverseLerp(rect.XMin(), rect.XMax(), screenPoint.x);
    // From top to bottom, a point three quarters up the area gives 0.25.
    if (Reversed(direction)) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& pointer) {
    Selectable::OnPointerDown(pointer);
    if (IsInteractable()) SetFromPointer(pointer.position);
}

void Slider::OnDrag(const PointerEventData& pointer) {
    if (IsInteractable()) SetFromPointer(pointer.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::OnAfterFrame() {
    Selectable::OnAfterFrame();
    UpdateVisuals();
}

VELMORA_ENUM(SliderDirection,
             {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

VELMORA_REGISTER(Slider) {
    type.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method<&Slider::SetValue>("SetValue")
        .Method<&Slider::SetNormalizedValue>("SetNormalizedValue");
}

} // namespace Engine
