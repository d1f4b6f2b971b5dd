#pragma once
// Everything the game can read from input in one frame: touches with all their fields, the mouse, keys,
// the named axes and the device facts. A recording keeps one per frame and a replay puts it back whole, so
// the replayed game sees the very values the recorded one saw.
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "Platform/Input/KeyCode.h"
#include "Platform/Input/TouchSample.h"
#include "Platform/Math/Vec2.h"

namespace Engine {

struct InputFrame {
    using KeySet = std::bitset<static_cast<size_t>(KeyCode::Count)>;
    static constexpr int MouseButtons = 3;

    struct AxisState {
        std::string name;
        float value = 0;
        float raw = 0;
        bool held = false, down = false, up = false;
        bool operator==(const AxisState&) const = default;
    };

    std::vector<TouchSample> touches;
    std::array<bool, MouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    Vec2 mousePosition, mouseDelta, mouseScroll;
    KeySet keysHeld, keysDown, keysUp;
    std::vector<AxisState> axes;
    bool touchSupported = false;
    Vec2 screenSize;

    bool operator==(const InputFrame&) const = default;
};

} // namespace Engine
