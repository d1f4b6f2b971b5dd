/*
 * Builds the transform, projection and view matrices, and inverts, applies and prints them. TRS
 * and LookAt both build on Rotate, while Determinant and Inverse share one set of 2x2 minors.
 * Elements are mostly written as (row, column), but the minors and the inverse index the
 * column-major array directly, where a[4] is row 0 of column 1.
 */
#include "Platform/Math/Matrix4x4.h"

#include <cmath>
#include <cstdio>

namespace Engine {

Matrix4x4 Matrix4x4::Rotate(Quat q) {
    // The formulas below give a pure rotation only for a unit quaternion; another length would add
    // scale and skew.
    const Quat n = q.Normalized();
    const float xx = n.x * n.x, yy = n.y * n.y, zz = n.z * n.z;
    const float xy = n.x * n.y, xz = n.x * n.z, yz = n.y * n.z;
    const float wx = n.w * n.x, wy = n.w * n.y, wz = n.w * n.z;
    Matrix4x4 r = Identity();
    // A quarter turn about z has z = w = 0.707, so zz and wz are 0.5: (0, 0) becomes 0 and (1, 0)
    // becomes 1, taking +X to +Y.
    r(0, 0) = 1.0f - 2.0f * (yy + zz), r(0, 1) = 2.0f * (xy - wz), r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz), r(1, 1) = 1.0f - 2.0f * (xx + zz), r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy), r(2, 1) = 2.0f * (yz + wx), r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling whole columns equals multiplying by a scale matrix on the right, so scale applies
    // before rotation.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x, r(1, 3) = position.y, r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDegrees * Scalar::Deg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    // Starts from zero, not identity: (3, 3) must stay 0 so that w is exactly the view z.
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 =
    // 1.
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane) {
    Matrix4x4 r = Identity();
    // For left 0 and right 10 the scale is 0.2 and the offset -1, so x = 0 maps to -1 and x = 10
    // to 1. The bottom row stays that of the identity, so w remains 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // The inverse of the camera's own placement, so degenerate directions behave as LookRotation does.
    const Quat toView = Quat::LookRotation(target - eye, up).Inverse();
    // The eye moves to the origin first, then the world turns; the other order would rotate the
    // offset wrongly.
    return Rotate(toView) * Translate(-eye);
}

namespace {

// 2x2 minors of the first two (s) and last two (c) columns; both the determinant and the inverse expand by
// them.
struct Minors {
    // Numbered by row pair: 01, 02, 03, 12, 13, 23. The determinant pairs each s with the c of the
    // two remaining rows, hence s0 with c5.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;

    explicit Minors(const float* a)
        : s0(a[0] * a[5] - a[4] * a[1]), s1(a[0] * a[6] - a[4] * a[2]), s2(a[0] * a[7] - a[4] * a[3]),
          s3(a[1] * a[6] - a[5] * a[2]), s4(a[1] * a[7] - a[5] * a[3]), s5(a[2] * a[7] - a[6] * a[3]),
          c0(a[8] * a[13] - a[12] * a[9]), c1(a[8] * a[14] - a[12] * a[10]), c2(a[8] * a[15] - a[12] * a[11]),
          c3(a[9] * a[14] - a[13] * a[10]), c4(a[9] * a[15] - a[13] * a[11]),
          c5(a[10] * a[15] - a[14] * a[11]) {}

    float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

} // namespace

float Matrix4x4::Determinant() const {
    return Minors(m).Determinant();
}

Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    const Minors n(m);
    const float s0 = n.s0, s1 = n.s1, s2 = n.s2, s3 = n.s3, s4 = n.s4, s5 = n.s5;
    const float c0 = n.c0, c1 = n.c1, c2 = n.c2, c3 = n.c3, c4 = n.c4, c5 = n.c5;
    const float det = n.Determinant();
    // Only an exact zero counts as singular; a nearly singular matrix is still inverted, with
    // large elements. An overflowed or NaN determinant also gives zero.
    if (det == 0.0f || !std::isfinite(det)) return Zero();
    const float k = 1.0f / det;

    Matrix4x4 r;
    float* b = r.m;
    // The adjugate divided by the determinant, one result row per group of four. Rows 0 and 1 use
    // the c minors, rows 2 and 3 the s minors.
    b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * k;
    b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * k;
    b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * k;
    b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * k;
    b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * k;
    b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * k;
    b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * k;
    b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * k;
    b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * k;
    b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * k;
    b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * k;
    b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * k;
    b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * k;
    b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * k;
    b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * k;
    b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * k;
    return r;
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
    const Vec4 h = *this * Vec4{p, 1.0f};
    // A w of 0 is a point at infinity, so the undivided coordinates come back as a direction.
    if (h.w == 0.0f) return {h.x, h.y, h.z};
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

bool Matrix4x4::Approximately(const Matrix4x4& a, const Matrix4x4& b, float maxDifference) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > maxDifference) return false;
    return true;
}

std::string Matrix4x4::ToString() const {
    std::string text;
    // Four of the largest floats with five decimals take 188 characters with separators, so no row
    // is cut.
    char line[256];
    for (int row = 0; row < 4; ++row) {
        std::snprintf(line, sizeof line, "%.5f\t%.5f\t%.5f\t%.5f\n", (*this)(row, 0), (*this)(row, 1),
                      (*this)(row, 2), (*this)(row, 3));
        text += line;
    }
    return text;
}

} // namespace Engine
