/*
 * Holds the Vec3 operations that need a square root, trigonometry or text formatting.
 */
#include "Platform/Math/Vec3.h"

#include <cstdio>

namespace Engine {

namespace {
constexpr float kNormalizeThreshold = 1e-5f;
}

Vec3 Vec3::Normalized() const {
    const float length = Length();
    return length > kNormalizeThreshold ? *this / length : Zero();
}

float Vec3::Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 delta = target - current;
    const float distance = delta.Length();
    if (distance == 0.0f || distance <= maxDistanceDelta) return target;
    return current + delta * (maxDistanceDelta / distance);
}

float Vec3::Angle(Vec3 from, Vec3 to) {
    // atan2 keeps precision near 0 and 180 degrees, where acos of the dot product does not.
    return std::atan2(Cross(from, to).Length(), Dot(from, to)) * Scalar::Rad2Deg;
}

float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float angle = Angle(from, to);
    // Right to Up has cross product Forward, so the angle is +90 about Forward and -90 about Back.
    // An axis perpendicular to the cross product, or a zero axis, leaves it positive.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vec3 Vec3::Project(Vec3 v, Vec3 onNormal) {
    const float sqrLength = onNormal.SqrLength();
    if (sqrLength < 1e-12f) return Zero();
    // Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) on (2, 0, 0)
    // gives 6/4 = 1.5 times onNormal, which is (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
    const float sqrLength = v.SqrLength();
    if (sqrLength <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

std::string Vec3::ToString() const {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", x, y, z);
    return buffer;
}

} // namespace Engine
