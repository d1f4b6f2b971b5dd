#pragma once
#include "Platform/Math/Vec2.h"

namespace Engine {

// One pointer's state as the event system hands it to UI elements; positions in screen pixels.
struct PointerEventData {
    static constexpr int MousePointerId = -1;

    int pointerId = MousePointerId; // the finger id, or MousePointerId
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
};

} // namespace Engine
