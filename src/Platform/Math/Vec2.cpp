/*
 * Holds the Vec2 operations that need a square root, trigonometry or text formatting.
 */
#include "Platform/Math/Vec2.h"

#include <cstdio>

namespace Engine {

namespace {
constexpr float kNormalizeThreshold = 1e-5f;
}

Vec2 Vec2::Normalized() const {
    const float length = Length();
    return length > kNormalizeThreshold ? *this / length : Zero();
}

float Vec2::Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

// A step of 2 from (0, 0) towards (3, 4) covers 2/5 of the way and lands on (1.2, 1.6). The
// zero-distance test keeps the division defined even for a negative step.
Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    const Vec2 delta = target - current;
    const float distance = delta.Length();
    if (distance == 0.0f || distance <= maxDistanceDelta) return target;
    return current + delta * (maxDistanceDelta / distance);
}

float Vec2::Angle(Vec2 from, Vec2 to) {
    // atan2 keeps precision near 0 and 180 degrees, where acos of the dot product does not.
    return std::atan2(std::fabs(Cross(from, to)), Dot(from, to)) * Scalar::Rad2Deg;
}

float Vec2::SignedAngle(Vec2 from, Vec2 to) {
    return std::atan2(Cross(from, to), Dot(from, to)) * Scalar::Rad2Deg;
}

Vec2 Vec2::ClampMagnitude(Vec2 v, float maxLength) {
    // Comparing squares spares the square root for vectors already within the limit.
    const float sqrLength = v.SqrLength();
    if (sqrLength <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

std::string Vec2::ToString() const {
    // Even the largest floats need only 91 characters, terminator included.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", x, y);
    return buffer;
}

} // namespace Engine
