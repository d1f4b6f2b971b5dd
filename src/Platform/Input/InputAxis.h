#pragma once
// A named axis or virtual button ("Horizontal", "Jump", "Mouse X", ...): its bindings and its value this
// frame. Key axes move towards -1, 0 or 1 at `sensitivity` units per second and fall back at `gravity`; mouse
// axes are the frame's motion (or scroll) times `sensitivity`.
#include <string>

#include "Platform/Input/KeyCode.h"

namespace Engine {

struct InputAxis {
    enum class Source { Keys, MouseX, MouseY, MouseScroll };

    std::string name;
    Source source = Source::Keys;
    KeyCode negative = KeyCode::None, positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
    // A mouse button that counts as the positive key; -1 for none.
    int mouseButton = -1;
    float gravity = 3;
    float sensitivity = 3;
    // Values nearer 0 than this read as 0.
    float dead = 0.001f;
    // Turning to the other side starts from 0 instead of sliding through it.
    bool snap = false;

    // This frame's state.
    float value = 0;
    float raw = 0;
    bool held = false, down = false, up = false;
};

} // namespace Engine
