#pragma once
#include "Platform/Input/KeyCode.h"
#include "Platform/Math/Vec2.h"

namespace Engine {

// A raw event from a backend; the input system turns a frame's events into per-frame state.
struct InputEvent {
    enum class Type {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,
        KeyUp,
        Scroll
    };
    Type type = Type::MouseMove;
    int id = 0; // finger id or mouse button (0 left, 1 right, 2 middle)
    Vec2 position;
    KeyCode key = KeyCode::None;
    float pressure = 1;
    Vec2 scroll;
};

} // namespace Engine
