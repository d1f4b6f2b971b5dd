/*
 * Provides a small 2D vector value type whose arithmetic works component by component and returns
 * new values, with only the compound assignments, Normalize and the mutable index changing a
 * vector in place. Most of it is constexpr and inline; what needs trigonometry, formatting or a
 * length threshold is defined out of line. Division is plain float division with no check for
 * zero. Clamped and tolerant variants are built on the raw ones, as Lerp is on LerpUnclamped.
 */
#pragma once

#include "Platform/Math/Scalar.h"

#include <cmath>
#include <string>

namespace Engine {

// A 2D float vector: screen positions, touch deltas, UI sizes.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 One() { return {1.0f, 1.0f}; }
    static constexpr Vec2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vec2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vec2 Right() { return {1.0f, 0.0f}; }

    // Index 0 is x and any other index is y, with no range check.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x, y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s, y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s, y /= s;
        return *this;
    }

    // Enough for comparing lengths, since squaring keeps their order; compare it with a squared
    // limit, as ClampMagnitude does.
    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    // A vector of length 1e-5 or less has no usable direction and normalises to zero.
    Vec2 Normalized() const;
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // z of the 3D cross product; positive when b lies counter-clockwise of a.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vec2 a, Vec2 b);
    // t outside 0..1 extrapolates along the same line: from (0, 0) to (10, 0), t = 1.5 gives (15,
    // 0).
    static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Scalar::Clamp01(t)); }
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(Vec2 from, Vec2 to);
    // Angle in degrees, positive counter-clockwise, -180..180.
    static float SignedAngle(Vec2 from, Vec2 to);
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: the minimum of (1, 5) and (3, 2)
    // is (1, 2).
    static constexpr Vec2 Min(Vec2 a, Vec2 b) { return {Scalar::Min(a.x, b.x), Scalar::Min(a.y, b.y)}; }
    static constexpr Vec2 Max(Vec2 a, Vec2 b) { return {Scalar::Max(a.x, b.x), Scalar::Max(a.y, b.y)}; }
    static Vec2 ClampMagnitude(Vec2 v, float maxLength);
    // Counter-clockwise quarter turn.
    static constexpr Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }
    // Needs a unit normal, as its length is not divided out. With direction (1, -1) and normal (0,
    // 1), the dot product is -1, f is 2 and the result is (1, 1).
    static constexpr Vec2 Reflect(Vec2 direction, Vec2 normal) {
        const float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    static bool Approximately(Vec2 a, Vec2 b, float maxDistance = 1e-5f) {
        return (a - b).SqrLength() <= maxDistance * maxDistance;
    }

    // "(1.00, 2.00)", for logs.
    std::string ToString() const;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    // Divides s by each component in turn, so a zero component gives an infinity, or NaN when s is
    // zero too.
    friend constexpr Vec2 operator/(float s, Vec2 a) { return {s / a.x, s / a.y}; }
    // Exact; use Approximately for computed values.
    friend constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

} // namespace Engine
