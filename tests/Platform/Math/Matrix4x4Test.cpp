/*
 * Checks matrix storage, products, inverses and the transform, projection and view builders
 * against values derived by hand or through Mat3, which does not use the quaternion code. Vectors
 * are columns, so the right-hand factor of a product acts first. The camera looks along +Z, and
 * both projections map depth to -1 at the near plane and 1 at the far plane.
 */
#include "MathExpect.h"

#include "Platform/Math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

using Testing::Mat3;
using Testing::VecNear;

// Lets a matrix be written in reading order. It goes through (row, col) access, so it does not
// depend on how the elements are stored.
Matrix4x4 FromRows(const float (&rows)[4][4]) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = rows[row][col];
    return r;
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Translation sits in the fourth column, and an element is at column * 4 + row, so x is at 3 *
    // 4 + 0 = 12.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vec4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(1), Vec4(0, 1, 0, 2));
    EXPECT_EQ(t.Transpose()(3, 0), 1.0f);
    EXPECT_EQ(t.Transpose().Transpose(), t);
}

TEST(Matrix4x4, ProductMatchesHandComputedValues) {
    const Matrix4x4 a = FromRows({{1, 2, 0, 0}, {0, 1, 0, 3}, {4, 0, 1, 0}, {0, 0, 0, 1}});
    const Matrix4x4 b = FromRows({{2, 0, 0, 1}, {0, 3, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}});
    // Row 0, column 1 is 1 * 0 + 2 * 3 = 6; with the factors swapped it would be 4, so the order
    // of the product is checked too.
    const Matrix4x4 expected = FromRows({{2, 6, 0, 1}, {3, 3, 0, 3}, {8, 0, 1, 4}, {1, 0, 0, 1}});
    EXPECT_EQ(a * b, expected);
    EXPECT_EQ(a * Matrix4x4::Identity(), a);
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
    const Matrix4x4 cases[] = {
        Matrix4x4::TRS({1, -2, 3}, Quat::Euler(30, 60, 90), {2, 0.5f, 3}),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::Orthographic(-4, 4, -3, 3, 0.1f, 50),
        Matrix4x4::LookAt({3, 4, -5}, {0, 1, 0}),
        FromRows({{2, 1, 0, 3}, {1, 3, 1, 0}, {0, 1, 4, 1}, {1, 0, 2, 5}}),
    };
    // Both orders are tried. The perspective matrix and the last one have a bottom row other than
    // (0, 0, 0, 1), so an inverse made only for affine transforms would fail here.
    for (const Matrix4x4& m : cases) {
        const Matrix4x4 inv = m.Inverse();
        EXPECT_TRUE(Matrix4x4::Approximately(inv * m, Matrix4x4::Identity(), 1e-4f)) << m.ToString();
        EXPECT_TRUE(Matrix4x4::Approximately(m * inv, Matrix4x4::Identity(), 1e-4f)) << m.ToString();
    }
    // Expanded along the first row: 2 * 49 - 1 * 19 - 3 * 13 = 40.
    EXPECT_NEAR(FromRows({{2, 1, 0, 3}, {1, 3, 1, 0}, {0, 1, 4, 1}, {1, 0, 2, 5}}).Determinant(), 40.0f,
                1e-3f);
}

TEST(Matrix4x4, SingularInverseIsZero) {
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.Determinant(), 0.0f);
    // A matrix that flattens Y cannot be undone. The result is all zeros, not infinities, so a
    // caller can recognise the case by comparing.
    EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Vec3 position{5, -1, 2}, scale{2, 3, 0.5f}, euler{20, -50, 75};
    const Matrix4x4 trs = Matrix4x4::TRS(position, Quat::Euler(euler), scale);
    for (Vec3 p : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 2, 3}, Vec3{-4, 0.5f, 2}}) {
        const Vec3 scaled = Vec3::Scale(p, scale);
        // Euler angles turn about Z first, then X, then Y. The three angles and scales all differ,
        // so a wrong order shows up.
        const Vec3 rotated = Mat3::RotY(euler.y) * (Mat3::RotX(euler.x) * (Mat3::RotZ(euler.z) * scaled));
        EXPECT_TRUE(VecNear(trs.MultiplyPoint3x4(p), rotated + position, 1e-4f));
        // MultiplyPoint divides by w, which is 1 for a TRS matrix, so it agrees with the 3x4 form
        // here.
        EXPECT_TRUE(VecNear(trs.MultiplyPoint(p), rotated + position, 1e-4f));
        EXPECT_TRUE(VecNear(trs.MultiplyVector(p), rotated, 1e-4f)) << "no translation for directions";
    }
    EXPECT_TRUE(
        Matrix4x4::Approximately(trs, Matrix4x4::Translate(position) * Matrix4x4::Rotate(Quat::Euler(euler)) *
                                          Matrix4x4::Scale(scale)));
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToNdcEnds) {
    const float nearPlane = 0.3f, farPlane = 100.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, nearPlane, farPlane);
    struct Case {
        Vec3 view, ndc;
    };
    // fov 90: at depth d the frustum half-height is d, half-width 2d.
    for (const Case& c : {Case{{0, 0, nearPlane}, {0, 0, -1}}, Case{{0, 0, farPlane}, {0, 0, 1}},
                          Case{{2 * nearPlane, nearPlane, nearPlane}, {1, 1, -1}},
                          Case{{-2 * farPlane, -farPlane, farPlane}, {-1, -1, 1}}}) {
        // In the third case the depth is 0.3, so the half-height is 0.3 and the half-width 0.6,
        // which puts the point on the upper right edge.
        EXPECT_TRUE(VecNear(p.MultiplyPoint(c.view), c.ndc, 1e-4f)) << c.view.ToString();
    }
    // w carries the view depth, positive in front of the camera.
    EXPECT_NEAR((p * Vec4{1, 2, 7, 1}).w, 7.0f, 1e-6f);
    // Midway depths land inside, nearer ones lower.
    const float zMid = p.MultiplyPoint({0, 0, 10}).z;
    // Depth is not spread evenly: 10 out of 100 already lands near 0.95, so only the bounds are
    // checked.
    EXPECT_GT(zMid, -1.0f);
    EXPECT_LT(zMid, 1.0f);
}

TEST(Matrix4x4, OrthographicMapsTheBoxToNdcCube) {
    const Matrix4x4 o = Matrix4x4::Orthographic(-4, 6, -1, 3, 0.5f, 20);
    EXPECT_TRUE(VecNear(o.MultiplyPoint({-4, -1, 0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(VecNear(o.MultiplyPoint({6, 3, 20}), {1, 1, 1}));
    // The box centre, (-4 + 6) / 2, (-1 + 3) / 2 and (0.5 + 20) / 2, maps to the middle of the
    // cube.
    EXPECT_TRUE(VecNear(o.MultiplyPoint({1, 1, 10.25f}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtPutsTargetOnTheViewAxis) {
    const Vec3 eye{3, 4, -5}, target{0, 1, 2};
    const Matrix4x4 view = Matrix4x4::LookAt(eye, target);
    EXPECT_TRUE(VecNear(view.MultiplyPoint3x4(eye), Vec3::Zero(), 1e-5f));
    // The view only turns and moves, so the distance survives as depth: the square root of 9 + 9 +
    // 49, about 8.19.
    EXPECT_TRUE(VecNear(view.MultiplyPoint3x4(target), {0, 0, Vec3::Distance(eye, target)}, 1e-4f));
    // A point above the eye stays above in view space, a point to the camera's right stays right.
    EXPECT_GT(view.MultiplyPoint3x4(eye + Vec3::Up()).y, 0.0f);
    // In a left-handed world up cross forward points right; here it gives (7, 0, 3).
    const Vec3 rightOfView = Vec3::Cross(Vec3::Up(), target - eye);
    EXPECT_GT(view.MultiplyPoint3x4(eye + rightOfView).x, 0.0f);
    // The default camera at the origin looking down +Z sees the world as is.
    EXPECT_TRUE(Matrix4x4::Approximately(Matrix4x4::LookAt({0, 0, 0}, {0, 0, 1}), Matrix4x4::Identity()));
}

} // namespace
} // namespace Engine
