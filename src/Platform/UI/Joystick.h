#pragma once
// An on-screen stick: a background and a handle. Pressing the background and dragging gives horizontal and
// vertical axes in -1..1, clamped to the unit circle (the background's edge is full deflection); releasing
// recentres. Joysticks are found by name: `joystickName`, or the object's name when that is empty.
#include <string>
#include <string_view>

#include "Platform/Math/Vec2.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/UI/IPointerHandler.h"
#include "Platform/UI/RectTransform.h"

namespace Engine {

class Joystick final : public ScriptComponent, public IPointerHandler {
public:
    std::string joystickName;
    // The stick's area; this object's RectTransform when none is set.
    Ref<RectTransform> background;
    // Moved to show the deflection; anchored at the background's centre.
    Ref<RectTransform> handle;
    // How far the handle travels at full deflection, in background radii.
    float handleRange = 1;
    // Deflections shorter than this (0..1) read as centred.
    float deadZone = 0;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    Vec2 Direction() const { return _input; }
    const std::string& RegisteredName() const;

    // The enabled joystick registered under `name`; one whose creation step has not run yet (further down the
    // same load) is found by a search of the active objects. Empty when there is none.
    static Ref<Joystick> Find(std::string_view name);

    void OnPointerDown(const PointerEventData& pointer) override;
    void OnDrag(const PointerEventData& pointer) override;
    void OnPointerUp(const PointerEventData& pointer) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow(Vec2 screenPoint);
    void Recentre();

    static constexpr int NoPointer = -2;
    Vec2 _input;
    int _pointerId = NoPointer;
};

} // namespace Engine
