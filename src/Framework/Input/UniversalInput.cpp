/*
 * Chooses the source of touches at the start of each touch query: the engine's input where touch
 * is supported, otherwise the mouse simulator. On the simulated path the count, the single touch
 * and the list all derive from one optional sample, so they agree within a frame. Button queries
 * go straight to the engine.
 */
#include "Framework/Input/UniversalInput.h"

#include <stdexcept>
#include <string>

#include "Framework/Input/SimulateTouchWithMouse.h"
#include "Platform/Input/Input.h"

namespace Velmora::Utilities {

using Engine::Input;
using Engine::TouchSample;

bool UniversalInput::GetButton(std::string_view buttonName) {
    return Input::GetButton(buttonName);
}
bool UniversalInput::GetButtonDown(std::string_view buttonName) {
    return Input::GetButtonDown(buttonName);
}
bool UniversalInput::GetButtonUp(std::string_view buttonName) {
    return Input::GetButtonUp(buttonName);
}
bool UniversalInput::GetMouseButton(int button) {
    return Input::GetMouseButton(button);
}
bool UniversalInput::GetMouseButtonDown(int button) {
    return Input::GetMouseButtonDown(button);
}
bool UniversalInput::GetMouseButtonUp(int button) {
    return Input::GetMouseButtonUp(button);
}

int UniversalInput::TouchCount() {
    if (TouchSupported()) return Input::TouchCount();
    return FakeTouch() ? 1 : 0;
}

TouchSample UniversalInput::GetTouch(int index) {
    if (TouchSupported()) return Input::GetTouch(index);
    // Refers to the simulator's stored sample; callers get a copy, which later refreshes leave
    // unchanged.
    const auto& touch = FakeTouch();
    if (!touch)
        throw std::out_of_range("Touch index " + std::to_string(index) +
                                " is out of range (0 touches this frame)");
    return *touch;
}

std::vector<TouchSample> UniversalInput::Touches() {
    if (TouchSupported()) return Input::Touches();
    const auto& touch = FakeTouch();
    if (!touch) return {};
    return {*touch};
}

bool UniversalInput::TouchSupported() {
    return Input::TouchSupported();
}

// Looks up the simulator on every call, so a change of world leads to the new world's instance.
const std::optional<TouchSample>& UniversalInput::FakeTouch() {
    return SimulateTouchWithMouse::Instance().FakeTouch();
}

} // namespace Velmora::Utilities
