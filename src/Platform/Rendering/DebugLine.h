#pragma once
// One segment of debug drawing, in world space.
#include "Platform/Math/Color.h"
#include "Platform/Math/Vec3.h"

namespace Engine {

struct DebugLine {
    Vec3 from;
    Vec3 to;
    Color color = Color::White();
};

} // namespace Engine
