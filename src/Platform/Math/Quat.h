#pragma once

#include "Platform/Math/Vec3.h"

#include <string>

namespace Engine {

// A rotation quaternion. Angles at this surface are degrees; rotations follow the left-handed world, so a
// positive yaw turns +Z towards +X and a positive pitch turns +Z towards -Y.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Applies z (roll) first, then x (pitch), then y (yaw): Ry * Rx * Rz.
    static Quat Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Inverse of Euler, each angle in [0, 360). At pitch +-90 yaw and roll turn about the same axis; roll
    // reads 0.
    Vec3 EulerAngles() const;

    // Zero axis gives identity.
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Angle in [0, 360]; identity reads as 0 degrees about +X.
    void ToAngleAxis(float& degrees, Vec3& axis) const;

    // Turns +Z onto forward with +Y as close to up as possible. Zero forward gives identity; forward parallel
    // to up falls back to the shortest turn from +Z.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    // Shortest turn taking the direction of from onto that of to; identity when either is zero.
    static Quat FromToRotation(Vec3 from, Vec3 to);

    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Identity for a zero quaternion.
    static Quat Inverse(Quat q);
    Quat Inverse() const { return Inverse(*this); }
    // Identity for a (nearly) zero quaternion.
    Quat Normalized() const;
    void Normalize() { *this = Normalized(); }

    // Angle in degrees, 0..180, of the turn from a to b.
    static float Angle(Quat a, Quat b);
    // Same rotation within maxDegrees; q and -q count as equal.
    static bool Approximately(Quat a, Quat b, float maxDegrees = 1e-2f) { return Angle(a, b) <= maxDegrees; }

    // Normalised linear interpolation along the shorter arc.
    static Quat LerpUnclamped(Quat a, Quat b, float t);
    static Quat Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Scalar::Clamp01(t)); }
    // Constant angular speed along the shorter arc.
    static Quat SlerpUnclamped(Quat a, Quat b, float t);
    static Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Scalar::Clamp01(t)); }
    // Turns from towards to by at most maxDegrees, never past to.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);

    // "(0.00000, 0.00000, 0.00000, 1.00000)", for logs.
    std::string ToString() const;

    // a * b applies b first.
    friend constexpr Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr Vec3 operator*(Quat q, Vec3 v) {
        // v + 2w(u x v) + 2u x (u x v), fewer operations than q v q*.
        const Vec3 u{q.x, q.y, q.z};
        const Vec3 t = 2.0f * Vec3::Cross(u, v);
        return v + q.w * t + Vec3::Cross(u, t);
    }
    constexpr Quat& operator*=(Quat o) { return *this = *this * o; }
    // Exact component comparison; use Approximately to compare rotations.
    friend constexpr bool operator==(Quat a, Quat b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

} // namespace Engine
