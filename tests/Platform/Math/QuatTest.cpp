/*
 * Pins down the conventions and edge cases of the quaternion type: left-handed axes, Euler angles
 * applied in the order Z, X, Y, products that apply the right operand first, and fallbacks for
 * degenerate input. Rotations are mostly judged by where they send vectors or by comparing them as
 * rotations, because q and -q turn a vector alike yet differ in their components. Separate
 * rotation matrices serve as the reference for building from Euler angles and from an angle and
 * axis. Exact equality is kept for results such as the identity fallback or a target that has been
 * reached.
 */
#include "MathExpect.h"

#include "Platform/Math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

using Testing::Mat3;
using Testing::SameRotation;
using Testing::VecNear;

// The three axes determine a rotation completely; the oblique vector adds a case where the
// components mix.
const Vec3 kProbes[] = {Vec3::Right(), Vec3::Up(), Vec3::Forward(), {0.3f, -0.7f, 0.2f}};

TEST(Quat, SingleAxisTurnsFollowTheLeftHandedWorld) {
    struct Case {
        Vec3 euler, input, expected;
    };
    for (const Case& c : {
             Case{{0, 90, 0}, Vec3::Forward(), Vec3::Right()}, // yaw 90 faces +X
             Case{{0, 90, 0}, Vec3::Right(), Vec3::Back()},
             Case{{90, 0, 0}, Vec3::Forward(), Vec3::Down()}, // nose down
             Case{{90, 0, 0}, Vec3::Up(), Vec3::Forward()},
             Case{{0, 0, 90}, Vec3::Right(), Vec3::Up()},
             Case{{0, 0, 90}, Vec3::Up(), Vec3::Left()},
             Case{{0, 180, 0}, Vec3::Forward(), Vec3::Back()},
         }) {
        EXPECT_TRUE(VecNear(Quat::Euler(c.euler) * c.input, c.expected, 1e-6f)) << c.euler.ToString();
    }
}

TEST(Quat, EulerAppliesZThenXThenY) {
    // The angles include a pitch of 135 and a roll of 250, since building a rotation must work
    // outside the ranges that reading one back would give.
    for (const Vec3 e : {Vec3{30, 45, 60}, Vec3{-20, 170, 95}, Vec3{80, -35, -120}, Vec3{135, 10, 250}}) {
        const Mat3 rz = Mat3::RotZ(e.z), rx = Mat3::RotX(e.x), ry = Mat3::RotY(e.y);
        const Quat q = Quat::Euler(e.x, e.y, e.z);
        // The innermost matrix acts first, so the vector is rolled about Z, pitched about X and
        // then yawed about Y.
        for (Vec3 p : kProbes)
            EXPECT_TRUE(VecNear(q * p, ry * (rx * (rz * p)))) << e.ToString();
        // The same order written as a product of single-axis turns, which ties the Euler order to
        // the operand order of the product.
        EXPECT_TRUE(
            SameRotation(q, Quat::Euler(0, e.y, 0) * Quat::Euler(e.x, 0, 0) * Quat::Euler(0, 0, e.z)));
    }
}

TEST(Quat, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // The pitches here stay within 90 degrees of level, so the same triple comes back apart from
    // whole turns: -30, -45, -60 reads as 330, 315, 300.
    for (const Case& c :
         {Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, -90, 0}, {0, 270, 0}}, Case{{0, 0, -45}, {0, 0, 315}},
          Case{{30, 45, 60}, {30, 45, 60}}, Case{{-30, -45, -60}, {330, 315, 300}},
          Case{{0, 360, 0}, {0, 0, 0}}, Case{{0, 0, 0}, {0, 0, 0}}, Case{{10, 200, 300}, {10, 200, 300}},
          Case{{0, 0, 180}, {0, 0, 180}}}) {
        const Vec3 e = Quat::Euler(c.in).EulerAngles();
        // The range is checked apart from the value, because DeltaAngle takes 360 for 0 and -10
        // for 350 and would let both through.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << c.in.ToString();
            EXPECT_LT(e[i], 360.0f) << c.in.ToString();
        }
        // 0 and 360 - tiny are the same angle; compare on the circle.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Scalar::DeltaAngle(e[i], c.out[i]), 0.0f, 1e-3f) << c.in.ToString();
    }
}

TEST(Quat, EulerAnglesRoundTripTheRotation) {
    // Pitches beyond 90 read back as a different triple, and gimbal cases fold roll into yaw, so the
    // rotation is what must survive.
    for (float x :
         {-90.0f, -89.99f, -89.9f, -60.0f, 0.0f, 45.0f, 89.9f, 89.99f, 89.999f, 90.0f, 120.0f, 270.0f}) {
        for (float y : {0.0f, 37.0f, -150.0f}) {
            for (float z : {0.0f, 25.0f, 200.0f}) {
                // A pitch of 120 with no yaw or roll is the same rotation as 60, 180, 180, so
                // comparing the triples would fail on a correct result.
                const Quat q = Quat::Euler(x, y, z);
                const Vec3 e = q.EulerAngles();
                // Near 90 degrees the sine of the pitch is almost flat: for 89.999 it is about 1 -
                // 1.5e-10, which a float rounds to 1. The explicit tolerance leaves room for
                // angles read back there.
                EXPECT_TRUE(SameRotation(Quat::Euler(e), q, 2e-3f))
                    << x << " " << y << " " << z << " -> " << e.ToString();
            }
        }
    }
}

TEST(Quat, GimbalLockReadsRollAsZero) {
    // Here only the difference of yaw and roll matters: 30 - 20 = 10, which is reported as yaw
    // alone.
    const Vec3 e = Quat::Euler(90, 30, 20).EulerAngles();
    EXPECT_NEAR(e.x, 90.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    // At pitch +90 yaw and roll turn about the same axis in opposite senses.
    EXPECT_NEAR(e.y, 10.0f, 1e-2f);
}

TEST(Quat, AngleAxisMatchesHandDerivedMatrices) {
    for (float degrees : {-120.0f, 0.0f, 33.0f, 90.0f, 270.0f}) {
        for (Vec3 p : kProbes) {
            // The axes of length 3 and 0.5 show that the axis is normalised first; used as given,
            // they would yield a quaternion that is not of unit length.
            EXPECT_TRUE(VecNear(Quat::AngleAxis(degrees, {3, 0, 0}) * p, Mat3::RotX(degrees) * p));
            EXPECT_TRUE(VecNear(Quat::AngleAxis(degrees, Vec3::Up()) * p, Mat3::RotY(degrees) * p));
            EXPECT_TRUE(VecNear(Quat::AngleAxis(degrees, {0, 0, 0.5f}) * p, Mat3::RotZ(degrees) * p));
        }
    }
    // A zero axis gives no direction to turn about, so the angle of 45 is dropped and the exact
    // identity comes back.
    EXPECT_EQ(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity());
}

TEST(Quat, ToAngleAxisInvertsAngleAxis) {
    // The vector has length 3, so the axis is (1/3, 2/3, -2/3). The same rotation could also be
    // read as 290 degrees about the opposite axis; the test requires the form that was put in.
    const Vec3 axis = Vec3{1, 2, -2}.Normalized();
    float degrees = 0;
    Vec3 readAxis;
    Quat::AngleAxis(70, axis).ToAngleAxis(degrees, readAxis);
    EXPECT_NEAR(degrees, 70.0f, 1e-4f);
    EXPECT_TRUE(VecNear(readAxis, axis));

    // Both outputs still hold the 70 degree result, so this also shows that they are overwritten.
    // The identity has no axis of its own, so just the unit length is required.
    Quat::Identity().ToAngleAxis(degrees, readAxis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_NEAR(readAxis.Length(), 1.0f, 1e-6f);
}

TEST(Quat, LookRotationTurnsForwardAndKeepsUp) {
    // The vector (0, -5, 0.01) points about 0.11 degrees away from straight down, close to the
    // degenerate case but still with a defined heading.
    for (const Vec3 forward : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{-2, 0.5f, 3},
                               Vec3{0, -5, 0.01f}, Vec3{0, 0, 1}}) {
        const Quat q = Quat::LookRotation(forward);
        const Vec3 f = forward.Normalized();
        EXPECT_TRUE(VecNear(q * Vec3::Forward(), f)) << forward.ToString();
        // Right stays horizontal and up leans to world up: the camera never rolls.
        EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-5f) << forward.ToString();
        // A horizontal right vector alone would also allow an upside-down view; this check
        // excludes it.
        EXPECT_GE((q * Vec3::Up()).y, 0.0f) << forward.ToString();
    }
    // With another up, that up is honoured.
    const Quat rolled = Quat::LookRotation(Vec3::Forward(), Vec3::Right());
    // The given up is already perpendicular to forward, so it can be met exactly and not just
    // leaned towards.
    EXPECT_TRUE(VecNear(rolled * Vec3::Up(), Vec3::Right()));
    EXPECT_TRUE(VecNear(rolled * Vec3::Forward(), Vec3::Forward()));
    // Yaw 90 in both spellings.
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0)));
}

TEST(Quat, LookRotationDegenerateInputsStayValid) {
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    // A length of 1e-6 counts as no direction, in line with the 1e-5 cut-off for normalising
    // vectors.
    EXPECT_EQ(Quat::LookRotation({1e-6f, 0, 0}), Quat::Identity());
    // With forward parallel to up their cross product vanishes and gives no right vector. The roll
    // is left open, so the test asks only for unit length and the correct forward.
    for (const Vec3 forward : {Vec3::Up(), Vec3::Down(), Vec3{0, 3, 0}}) {
        const Quat q = Quat::LookRotation(forward, Vec3::Up());
        EXPECT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, 1e-6f);
        EXPECT_TRUE(VecNear(q * Vec3::Forward(), forward.Normalized())) << forward.ToString();
    }
    const Quat zeroUp = Quat::LookRotation(Vec3::Left(), Vec3::Zero());
    EXPECT_TRUE(VecNear(zeroUp * Vec3::Forward(), Vec3::Left()));
}

TEST(Quat, FromToRotationIncludingOpposites) {
    struct Case {
        Vec3 from, to;
    };
    // Opposite vectors have a zero cross product and so no axis from it, and the nearly opposite
    // pair comes close to that. The pair with lengths 2 and 1 shows that length plays no part.
    for (const Case& c :
         {Case{{1, 0, 0}, {0, 1, 0}}, Case{{0, 0, 1}, {0, 0, -1}}, Case{{0, 2, 0}, {0, -1, 0}},
          Case{{1, 2, 3}, {-1, -2, -3.0001f}}, Case{{1, 2, 3}, {3, 2, 1}}, Case{{1, 0, 0}, {1, 0, 0}}}) {
        const Quat q = Quat::FromToRotation(c.from, c.to);
        EXPECT_TRUE(VecNear(q * c.from.Normalized(), c.to.Normalized()))
            << c.from.ToString() << c.to.ToString();
        // Sending one vector to the other leaves a free twist about the target. Requiring the turn
        // to equal the angle between them rules that twist out.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(c.from, c.to), 1e-3f);
    }
    EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
}

TEST(Quat, ProductAppliesRightOperandFirst) {
    const Quat yaw = Quat::Euler(0, 90, 0), pitch = Quat::Euler(90, 0, 0);
    // Pitch first sends +Z down; yaw leaves down alone.
    EXPECT_TRUE(VecNear((yaw * pitch) * Vec3::Forward(), Vec3::Down(), 1e-6f));
    // Yaw first sends +Z to +X; pitch about X leaves it.
    EXPECT_TRUE(VecNear((pitch * yaw) * Vec3::Forward(), Vec3::Right(), 1e-6f));
    Quat q = yaw;
    q *= pitch;
    EXPECT_EQ(q, yaw * pitch);
}

TEST(Quat, InverseUndoesTheRotation) {
    const Quat q = Quat::Euler(20, 70, -40);
    EXPECT_TRUE(SameRotation(q * Quat::Inverse(q), Quat::Identity()));
    EXPECT_TRUE(VecNear(q.Inverse() * (q * Vec3{1, 2, 3}), {1, 2, 3}));
    // A non-unit quaternion still inverts as a quaternion.
    const Quat scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    // The length is 2, so the conjugate must be divided by the squared length 4; the conjugate
    // alone would give w = 4.
    const Quat product = scaled * Quat::Inverse(scaled);
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
    // A zero quaternion has no inverse and no direction, so both calls fall back to the identity
    // instead of dividing by zero.
    EXPECT_EQ(Quat::Inverse({0, 0, 0, 0}), Quat::Identity());
    EXPECT_EQ(Quat(0, 0, 0, 0).Normalized(), Quat::Identity());
}

TEST(Quat, EqualityIsExactAndApproximatelyComparesRotations) {
    const Quat q = Quat::Euler(10, 20, 30);
    const Quat negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_NE(q, negated);
    EXPECT_TRUE(Quat::Approximately(q, negated));
    EXPECT_NE(q, Quat::Euler(10, 20, 30.001f));
    EXPECT_TRUE(Quat::Approximately(q, Quat::Euler(10, 20, 30.001f)));
    EXPECT_FALSE(Quat::Approximately(q, Quat::Euler(10, 20, 31)));
    // The dot product of these two is -1, so its sign has to be ignored; otherwise the same
    // rotation would read as 360 degrees apart.
    EXPECT_NEAR(Quat::Angle(q, negated), 0.0f, 1e-4f);
    // The cosine of half this angle is about 1 - 3.8e-9, which a float rounds to 1. A plain
    // arccosine of it would return 0 and miss the tolerance.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 0, 0.01f)), 0.01f, 1e-4f);
    // The yaws differ by 240 degrees, and the angle is measured the short way round as 120.
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 250, 0)), 120.0f, 1e-3f);
}

TEST(Quat, InterpolationClampsAndTakesTheShortPath) {
    const Quat a = Quat::Euler(0, 10, 0);
    const Quat b = Quat::Euler(0, 350, 0); // 20 degrees away the short way
    const Quat bFlipped{-b.x, -b.y, -b.z, -b.w};
    // The dot product of a and b is cos 170, which is negative, while that of a and bFlipped is
    // positive. Both signs must lead through yaw 0 and not the long way through 180.
    for (Quat to : {b, bFlipped}) {
        EXPECT_TRUE(SameRotation(Quat::Slerp(a, to, 0.5f), Quat::Identity(), 1e-5f));
        EXPECT_TRUE(SameRotation(Quat::Lerp(a, to, 0.5f), Quat::Identity(), 1e-5f));
        EXPECT_TRUE(SameRotation(Quat::Slerp(a, to, -1.0f), a));
        EXPECT_TRUE(SameRotation(Quat::Slerp(a, to, 2.0f), b));
        EXPECT_TRUE(SameRotation(Quat::Lerp(a, to, 5.0f), b));
        // Unclamped, a factor of 2 goes twice the 20 degrees backwards from 10, to -30, which is
        // 330.
        EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, to, 2.0f), Quat::Euler(0, 330, 0)));
    }
}

TEST(Quat, SlerpMovesAtConstantAngularSpeed) {
    const Quat a = Quat::Identity(), b = Quat::Euler(0, 0, 150);
    for (float t : {0.1f, 0.25f, 0.6f, 0.9f}) {
        // The angle covered must be proportional to t, for example 37.5 degrees at 0.25. A
        // normalised linear blend would drift from this over such a wide turn.
        EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, t)), 150.0f * t, 1e-3f) << t;
        EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, t), Quat::AngleAxis(150.0f * t, Vec3::Forward())));
    }
    // Nearly equal inputs take the linear branch and still land between them.
    const Quat near = Quat::Euler(0, 0, 0.01f);
    EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, near, 0.5f)), 0.005f, 1e-4f);
}

TEST(Quat, RotateTowardsStepsAndStopsAtTarget) {
    const Quat from = Quat::Identity(), to = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 30), Quat::Euler(0, 30, 0)));
    // Exact equality: a step longer than the remaining 90 degrees returns the target itself, so a
    // caller can compare with it to see that the turn is done.
    EXPECT_EQ(Quat::RotateTowards(from, to, 120), to);
    // The remaining angle is 0, so the step must not be divided by it.
    EXPECT_EQ(Quat::RotateTowards(to, to, 5), to);
}

TEST(Quat, FormatsForLogs) {
    // The components are printed in the order x, y, z, w.
    EXPECT_EQ(Quat::Identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
}

} // namespace
} // namespace Engine
