#pragma once
#include "Platform/Math/Color.h"
#include "Platform/Math/Quat.h"
#include "Platform/Math/Vec3.h"

namespace Engine {

// One shape of debug drawing, in world space: a line from `from` to `to`, a wire sphere of `radius` about
// `center`, or a wire box of `size` about `center` turned by `rotation`.
struct DebugShape {
    enum class Kind { Line, Sphere, Box };
    Kind kind = Kind::Line;
    Vec3 from, to;
    Vec3 center;
    float radius = 0;
    Vec3 size;
    Quat rotation;
    Color color = Color::White();
};

} // namespace Engine
