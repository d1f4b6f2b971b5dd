#pragma once
// Touch queries that read the same on phones and on machines without a touch screen: the device's touches
// when it reports touch support (asked afresh on every query), otherwise the one touch SimulateTouchWithMouse
// makes from the mouse. Named buttons and mouse buttons are forwarded to the engine's input.
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/Input/TouchSample.h"

namespace Velmora::Utilities {

class UniversalInput {
public:
    UniversalInput() = delete;

    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // The device's touch count, or 1 while an emulated touch exists and 0 otherwise.
    static int TouchCount();
    // The device's touch at `index`; without touch support the emulated touch, whatever `index` is. With no
    // touch to return (an index at or past TouchCount with touch support, or no emulated touch without it) it
    // throws std::out_of_range naming the index and the count.
    static Engine::TouchSample GetTouch(int index);
    // A new array: the device's touches, or the emulated touch alone, or nothing.
    static std::vector<Engine::TouchSample> Touches();

private:
    static bool TouchSupported();
    static const std::optional<Engine::TouchSample>& FakeTouch();
};

} // namespace Velmora::Utilities
