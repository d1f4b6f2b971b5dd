/*
 * Turns mouse button 0 and the pointer position into one touch sample, stored in a service of the
 * current world. Each read passes through Refresh, which measures the movement since the previous
 * refresh and picks a phase from the button state. The sample is then rebuilt, or cleared when
 * there is no phase.
 */
#include "Framework/Input/SimulateTouchWithMouse.h"

#include <cmath>

#include "Platform/Input/Input.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Runtime/World.h"

namespace Velmora::Utilities {

using namespace Engine;

SimulateTouchWithMouse& SimulateTouchWithMouse::Instance() {
    World& world = World::Current();
    if (auto* simulator = world.FindService<SimulateTouchWithMouse>()) return *simulator;
    return world.AddService<SimulateTouchWithMouse>();
}

const std::optional<TouchSample>& SimulateTouchWithMouse::FakeTouch() {
    Refresh();
    return _fakeTouch;
}

void SimulateTouchWithMouse::Refresh() {
    const float now = Time::GameTime();
    if (std::fabs(now - _lastUpdateTime) <= 0.01f) return;
    _lastUpdateTime = now;
    const Vec3 mouse(Input::MousePosition());
    const Vec3 delta = mouse - _prevMousePos;
    _prevMousePos = mouse;
    _fakeTouch = CreateTouch(GetPhase(delta), delta);
}

std::optional<TouchPhase> SimulateTouchWithMouse::GetPhase(Vec3 delta) {
    // Tested before the held state, because a button also counts as held in the frame it goes down
    // and Began would be lost.
    if (Input::GetMouseButtonDown(0)) return TouchPhase::Began;
    // The limit applies to the squared length, so a movement shorter than 0.1 is Stationary.
    if (Input::GetMouseButton(0))
        return delta.SqrLength() < 0.01f ? TouchPhase::Stationary : TouchPhase::Moved;
    if (Input::GetMouseButtonUp(0)) return TouchPhase::Ended;
    return std::nullopt;
}

std::optional<TouchSample> SimulateTouchWithMouse::CreateTouch(std::optional<TouchPhase> phase, Vec3 delta) {
    if (!phase) return std::nullopt;
    const Vec2 mouse = Input::MousePosition();
    TouchSample touch;
    touch.fingerId = 0;
    touch.position = touch.rawPosition = mouse;
    touch.deltaPosition = {delta.x, delta.y};
    touch.deltaTime = Time::DeltaTime();
    touch.tapCount = 1;
    touch.type = TouchType::Indirect;
    touch.pressure = 0;
    touch.radius = 0;
    touch.altitudeAngle = touch.azimuthAngle = 0;
    touch.phase = *phase;
    return touch;
}

} // namespace Velmora::Utilities
