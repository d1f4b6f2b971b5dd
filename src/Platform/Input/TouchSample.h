#pragma once
#include "Platform/Math/Vec2.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType { Direct = 0, Indirect = 1, Stylus = 2 };

// One finger's state in the current frame, in screen pixels (origin bottom-left, y up).
struct TouchSample {
    int fingerId = 0;
    Vec2 position;
    Vec2 rawPosition;
    // Movement since the last frame, and that frame's length in seconds.
    Vec2 deltaPosition;
    float deltaTime = 0;
    int tapCount = 0;
    TouchType type = TouchType::Direct;
    float pressure = 1;
    float radius = 0;
    float altitudeAngle = 0;
    float azimuthAngle = 0;
    TouchPhase phase = TouchPhase::Began;

    bool operator==(const TouchSample&) const = default;
};

} // namespace Engine
