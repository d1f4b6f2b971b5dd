/*
 * Builds, blends and takes apart rotation quaternions, with degrees at the surface and half angles
 * in radians inside. A forward, axis or turn direction too short to normalise gives identity.
 * EulerAngles, ToAngleAxis and SlerpUnclamped normalise their input first, while Inverse and Angle
 * allow for its scale themselves. Since q and -q are the same rotation, the blending and angle
 * code picks the sign that gives the shorter way round.
 */
#include "Platform/Math/Quat.h"

#include <cmath>
#include <cstdio>

namespace Engine {

namespace {

// Below this cos(pitch) yaw and roll are no longer separable in float precision; roll is folded into yaw.
constexpr float kGimbalCosPitch = 3e-4f;
// Close enough to parallel for slerp to fall back to normalised lerp without visible error.
constexpr float kSlerpLinearCos = 0.9995f;

// Brings the signed angles from atan2 into [0, 360): -30 becomes 330.
float WrapDegrees(float degrees) {
    return Scalar::Repeat(degrees, 360.0f);
}

// Rotation whose matrix has the orthonormal columns right, up, forward (Shepperd's method, stable for all
// traces).
Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes s as four times one component and divides by it, so the choice keeps that
    // component well away from zero. A half turn about X has m00 = 1, m11 = m22 = -1 and trace -1:
    // the first branch would divide by sqrt(0), while the m00 branch gets s = 4 and q = (1, 0, 0,
    // 0).
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Any unit vector perpendicular to the unit vector v, preferring the horizontal plane.
Vec3 AnyPerpendicular(Vec3 v) {
    const Vec3 axis = Vec3::Cross(Vec3::Up(), v).Normalized();
    // The cross product with Up vanishes when v is vertical; Normalized then returns exact zero,
    // so == is enough to detect it.
    return axis == Vec3::Zero() ? Vec3::Cross(Vec3::Right(), v).Normalized() : axis;
}

} // namespace

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // The products below need half angles: Euler(0, 90, 0) has sy = cy = 0.7071 and gives (0,
    // 0.7071, 0, 0.7071).
    const float hx = xDegrees * Scalar::Deg2Rad * 0.5f;
    const float hy = yDegrees * Scalar::Deg2Rad * 0.5f;
    const float hz = zDegrees * Scalar::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    // Expanded product qy * qx * qz.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vec3 Quat::EulerAngles() const {
    const Quat q = Normalized();
    // The matrix entries that Ry * Rx * Rz leaves separable.
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);

    // m10 and m11 are cos(pitch) times the sine and cosine of roll, so this root is never negative
    // and pitch stays within -90..90. A steeper pitch comes back as another triple for the same
    // rotation: Euler(100, 0, 0) reads as (80, 180, 180).
    const float cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    const float pitch = std::atan2(-m12, cosPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (cosPitch > kGimbalCosPitch) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Near +90 only yaw minus roll can be recovered, near -90 only their sum: Euler(90, 50,
        // 20) reads as (90, 30, 0).
        yaw = std::atan2(-m20, m00);
    }
    return {WrapDegrees(pitch * Scalar::Rad2Deg), WrapDegrees(yaw * Scalar::Rad2Deg),
            WrapDegrees(roll * Scalar::Rad2Deg)};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    if (n == Vec3::Zero()) return Identity();
    const float half = degrees * Scalar::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
    const Quat q = Normalized();
    const Vec3 v{q.x, q.y, q.z};
    const float s = v.Length();
    // s is never negative, so a negative w reads as a turn of more than 180 degrees.
    degrees = 2.0f * std::atan2(s, q.w) * Scalar::Rad2Deg;
    axis = s > 1e-7f ? v / s : Vec3::Right();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) return Identity();
    const Vec3 right = Vec3::Cross(up.Normalized(), f).Normalized();
    // Also reached when up itself is too short to normalise.
    if (right == Vec3::Zero()) return FromToRotation(Vec3::Forward(), f);
    return FromBasis(right, Vec3::Cross(f, right), f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.Normalized();
    const Vec3 b = to.Normalized();
    if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
    const Vec3 c = Vec3::Cross(a, b);
    const float s = c.Length();
    const float d = Vec3::Dot(a, b);
    // With almost no cross product there is no axis to read. Opposite directions need a half turn,
    // for which any perpendicular axis serves and w = cos(90) = 0.
    if (s <= 1e-7f) {
        if (d > 0.0f) return Identity();
        const Vec3 axis = AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // atan2 keeps the angle accurate right up to the antiparallel case.
    const float half = std::atan2(s, d) * 0.5f;
    const Vec3 axis = c * (std::sin(half) / s);
    return {axis.x, axis.y, axis.z, std::cos(half)};
}

Quat Quat::Inverse(Quat q) {
    // Dividing the conjugate by the squared length makes q times its inverse identity at any
    // scale: (0, 0, 0, 2) gives (0, 0, 0, 0.5).
    const float n = Dot(q, q);
    if (n <= 0.0f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat Quat::Normalized() const {
    const float n = std::sqrt(Dot(*this, *this));
    if (n < 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

float Quat::Angle(Quat a, Quat b) {
    // Conjugate rather than inverse: the scale of either input cancels in atan2.
    const Quat r = Quat{-a.x, -a.y, -a.z, a.w} * b;
    const float s = Vec3{r.x, r.y, r.z}.Length();
    // Dropping the sign of w keeps the half angle within 90 degrees, so the result cannot pass
    // 180.
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Scalar::Rad2Deg;
}

Quat Quat::LerpUnclamped(Quat a, Quat b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
    a = a.Normalized();
    b = b.Normalized();
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Also keeps a cosine rounded above 1 away from acos, and leaves sinTheta above 0.03 for the
    // divisions.
    if (cosTheta > kSlerpLinearCos) return LerpUnclamped(a, b, t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Quat{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .Normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Otherwise the fraction of the angle is the slerp parameter: 30 of 90 degrees gives t = 1/3.
    if (angle <= maxDegrees) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

std::string Quat::ToString() const {
    char buffer[192];
    std::snprintf(buffer, sizeof buffer, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
    return buffer;
}

} // namespace Engine
