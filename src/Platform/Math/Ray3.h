#pragma once

#include "Platform/Math/Vec3.h"

#include <string>

namespace Engine {

// A half-line for ray casts and picking; the direction is kept unit length (zero if given zero).
struct Ray3 {
    Vec3 origin;
    Vec3 direction = Vec3::Forward();

    Ray3() = default;
    Ray3(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

    constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }

    std::string ToString() const { return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString(); }
};

} // namespace Engine
