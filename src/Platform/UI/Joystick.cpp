/*
 * Turns the press and drags of one pointer into a deflection vector and moves the handle to match.
 * A press claims the stick by storing its pointer id, drags with that id update the vector, and
 * release or disabling clears both. Enabled sticks also sit in a shared list, which the lookup by
 * name searches first.
 */
#include "Platform/UI/Joystick.h"

#include <algorithm>
#include <vector>

#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/World.h"

namespace Engine {
namespace {
// Holds raw pointers without owning them, so a stick has to leave the list in OnDisable before it
// is destroyed.
std::vector<Joystick*>& Registry() {
    static std::vector<Joystick*> joysticks;
    return joysticks;
}
} // namespace

const std::string& Joystick::RegisteredName() const {
    return joystickName.empty() ? Name() : joystickName;
}

Ref<Joystick> Joystick::Find(std::string_view name) {
    // Among sticks with the same name the one enabled earliest wins, since OnEnable appends.
    for (Joystick* joystick : Registry())
        if (joystick->RegisteredName() == name) return Ref<Joystick>(joystick);
    if (!World::Exists()) return {};
    for (const Ref<Joystick>& joystick : FindComponents<Joystick>())
        if (joystick->Enabled() && joystick->RegisteredName() == name) return joystick;
    return {};
}

void Joystick::OnCreate() {
    if (!background) background = GetComponent<RectTransform>();
}

void Joystick::OnEnable() {
    auto& joysticks = Registry();
    if (std::find(joysticks.begin(), joysticks.end(), this) == joysticks.end()) joysticks.push_back(this);
}

void Joystick::OnDisable() {
    auto& joysticks = Registry();
    joysticks.erase(std::remove(joysticks.begin(), joysticks.end(), this), joysticks.end());
    // Without this a stick disabled in mid-drag would keep its pointer id and refuse the next
    // press.
    Recentre();
}

void Joystick::OnPointerDown(const PointerEventData& pointer) {
    if (_pointerId != NoPointer) return; // one finger steers at a time
    _pointerId = pointer.pointerId;
    Follow(pointer.position);
}

void Joystick::OnDrag(const PointerEventData& pointer) {
    // An idle stick holds NoPointer (-2), which differs from the mouse's id (-1), so a mouse drag
    // that did not start here is ignored.
    if (pointer.pointerId == _pointerId) Follow(pointer.position);
}

void Joystick::OnPointerUp(const PointerEventData& pointer) {
    if (pointer.pointerId == _pointerId) Recentre();
}

void Joystick::Follow(Vec2 screenPoint) {
    RectTransform* area = background.TryGet();
    if (!area) return;
    const Rect rect = area->ScreenRect();
    const Vec2 radius = rect.Size() * 0.5f;
    if (radius.x <= 0 || radius.y <= 0) return;
    const Vec2 offset = screenPoint - rect.Center();
    // Each axis is divided by its own half-size, then the length is limited to 1. In an area of
    // 200 x 100 pixels, a point 50 right of and 50 above the centre gives (0.5, 1), clamped to
    // about (0.45, 0.89).
    Vec2 input = Vec2::ClampMagnitude({offset.x / radius.x, offset.y / radius.y}, 1);
    // The rest of the range is not rescaled: with a dead zone of 0.25, a length of 0.2 reads as 0
    // and 0.3 stays 0.3.
    if (input.Length() < deadZone) input = {};
    _input = input;
    // anchoredPosition is in canvas units, so the travel comes from CanvasRect and not from the
    // pixel rectangle used above.
    if (RectTransform* shown = handle.TryGet())
        shown->anchoredPosition = Vec2::Scale(input, area->CanvasRect().Size() * 0.5f) * handleRange;
}

void Joystick::Recentre() {
    _input = {};
    _pointerId = NoPointer;
    if (RectTransform* shown = handle.TryGet()) shown->anchoredPosition = {};
}

VELMORA_REGISTER(Joystick) {
    type.Base<ScriptComponent>()
        .Field("joystickName", &Joystick::joystickName)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone);
}

} // namespace Engine
