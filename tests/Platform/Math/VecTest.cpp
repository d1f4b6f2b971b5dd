/*
 * Checks the two- and three-component vectors: normalising, cross products, movement,
 * interpolation, angles, projection, arithmetic and formatting. Exact comparison is used where a
 * result must be a given vector, such as zero or a target reached, and a tolerance where a root or
 * a division may round. Constant expressions are checked by static assertions, so a helper that
 * stops being constexpr fails to compile. The two-component type is mostly tested beside its
 * three-component counterpart, so that both keep the same rules.
 */
#include "MathExpect.h"

#include "Platform/Math/Vec2.h"
#include "Platform/Math/Vec3.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Testing::VecNear;

TEST(Vec3, NormalizeTreatsLengthUpTo1e5AsZero) {
    struct Case {
        Vec3 v;
        bool unit;
    };
    // The limit itself still counts as zero: 1e-5 gives the zero vector and 1.01e-5 a unit vector.
    // Code that tests for a zero result depends on this edge.
    for (const Case& c : {Case{{1e-5f, 0, 0}, false}, Case{{0, -1e-5f, 0}, false},
                          Case{{0, 0, 0.99e-5f}, false}, Case{{0, 0, 0}, false}, Case{{1.01e-5f, 0, 0}, true},
                          Case{{0, 2e-5f, 0}, true}, Case{{3, 4, 0}, true}}) {
        const Vec3 n = c.v.Normalized();
        if (c.unit) {
            EXPECT_NEAR(n.Length(), 1.0f, 1e-6f) << c.v.ToString();
            // The dot product of a unit vector with v reaches the length of v only if both point
            // the same way. The tolerance scales with the length, as a fixed one would accept
            // nearly anything for a vector of 2e-5.
            EXPECT_NEAR(Vec3::Dot(n, c.v), c.v.Length(), 1e-6f * c.v.Length()) << "direction kept";
        } else {
            // The raw components are printed because ToString has two decimals and would show
            // these tiny values as 0.00.
            EXPECT_EQ(n, Vec3::Zero()) << c.v.x << " " << c.v.y << " " << c.v.z;
        }
    }
    Vec3 v{0, 3, 4};
    v.Normalize();
    EXPECT_TRUE(VecNear(v, {0, 0.6f, 0.8f}));
}

TEST(Vec2, NormalizeTreatsLengthUpTo1e5AsZero) {
    EXPECT_EQ(Vec2(1e-5f, 0).Normalized(), Vec2::Zero());
    EXPECT_EQ(Vec2(0, 0).Normalized(), Vec2::Zero());
    EXPECT_NEAR(Vec2(0, 1.01e-5f).Normalized().y, 1.0f, 1e-6f);
    EXPECT_NEAR(Vec2(-3, 4).Normalized().x, -0.6f, 1e-6f);
}

TEST(Vec3, CrossFollowsTheLeftHandedAxes) {
    static_assert(Vec3::Cross(Vec3::Right(), Vec3::Up()) == Vec3::Forward());
    static_assert(Vec3::Cross(Vec3::Up(), Vec3::Forward()) == Vec3::Right());
    static_assert(Vec3::Cross(Vec3::Forward(), Vec3::Right()) == Vec3::Up());
    static_assert(Vec3::Cross(Vec3::Up(), Vec3::Right()) == Vec3::Back());
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
    EXPECT_EQ(Vec3::Cross({1, 2, 3}, {4, 5, 6}), Vec3(-3, 6, -3));
}

TEST(Vec3, MoveTowardsNeverOvershoots) {
    struct Case {
        Vec3 current, target;
        float maxDelta;
        Vec3 expected;
    };
    // The second and third cases have distance 5, with a step beyond it and one equal to it. The
    // fourth starts on the target, where dividing by the distance would fail.
    for (const Case& c :
         {Case{{0, 0, 0}, {10, 0, 0}, 4, {4, 0, 0}}, Case{{0, 0, 0}, {0, 3, 4}, 10, {0, 3, 4}},
          Case{{0, 0, 0}, {0, 3, 4}, 5, {0, 3, 4}}, Case{{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
          Case{{0, 0, 0}, {0, -6, 8}, 5, {0, -3, 4}}}) {
        EXPECT_TRUE(VecNear(Vec3::MoveTowards(c.current, c.target, c.maxDelta), c.expected));
    }
    // Overshoot lands exactly on the target, not merely near it.
    EXPECT_EQ(Vec3::MoveTowards({0.1f, 0.2f, 0.3f}, {0.7f, -0.2f, 1.3f}, 100.0f), Vec3(0.7f, -0.2f, 1.3f));
    EXPECT_EQ(Vec2::MoveTowards({0, 0}, {3, 4}, 100.0f), Vec2(3, 4));
    // A step of 2.5 covers half of the distance 5. Converting to Vec3 adds z = 0 for the
    // comparison.
    EXPECT_TRUE(VecNear(Vec3(Vec2::MoveTowards({0, 0}, {3, 4}, 2.5f)), {1.5f, 2, 0}));
}

TEST(Vec3, LerpClampsFactor) {
    const Vec3 a{0, 0, 0}, b{2, 4, 6};
    EXPECT_EQ(Vec3::Lerp(a, b, 0.5f), Vec3(1, 2, 3));
    EXPECT_EQ(Vec3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vec3::Lerp(a, b, 2.0f), b);
    // The factor is used as given, so 2 lands as far beyond b as b is from a.
    EXPECT_EQ(Vec3::LerpUnclamped(a, b, 2.0f), Vec3(4, 8, 12));
    EXPECT_EQ(Vec2::Lerp({0, 0}, {2, 2}, 7.0f), Vec2(2, 2));
}

TEST(Vec3, AngleIsAccurateNearZeroAndStraight) {
    struct Case {
        Vec3 a, b;
        float degrees;
    };
    // For the slope of 1e-3 the cosine is about 1 - 5e-7, only some eight float steps below 1. An
    // arccosine of it would be too coarse for the 1e-4 degree tolerance. A zero vector has no
    // direction and gives 0.
    for (const Case& c : {Case{{1, 0, 0}, {0, 1, 0}, 90}, Case{{1, 0, 0}, {-1, 0, 0}, 180},
                          Case{{1, 0, 0}, {1, 1, 0}, 45}, Case{{2, 0, 0}, {3, 0, 0}, 0},
                          Case{{1, 0, 0}, {1, 1e-3f, 0}, 0.0572958f}, Case{{0, 0, 0}, {1, 0, 0}, 0}}) {
        EXPECT_NEAR(Vec3::Angle(c.a, c.b), c.degrees, 1e-4f) << c.a.ToString() << c.b.ToString();
    }
    // The third argument sets the sign: forward to right counts as positive when turning about up.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec2::Angle({1, 0}, {-1, 1}), 135.0f, 1e-4f);
    EXPECT_NEAR(Vec2::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-4f);
}

TEST(Vec3, ProjectionSplitsAVector) {
    const Vec3 v{3, 4, 5};
    // The length of 2 is deliberate: the projection must divide by the squared length, 8 / 4 * 2 =
    // 4, or the result would be too long.
    const Vec3 normal{0, 2, 0};
    EXPECT_TRUE(VecNear(Vec3::Project(v, normal), {0, 4, 0}));
    EXPECT_TRUE(VecNear(Vec3::ProjectOnPlane(v, normal), {3, 0, 5}));
    EXPECT_EQ(Vec3::Project(v, Vec3::Zero()), Vec3::Zero());
    // Reflection removes twice the part along the normal: -1 - 2 * (-1) = 1.
    EXPECT_TRUE(VecNear(Vec3::Reflect({1, -1, 0}, Vec3::Up()), {1, 1, 0}));
}

TEST(Vec3, ClampMagnitudeKeepsDirection) {
    EXPECT_TRUE(VecNear(Vec3::ClampMagnitude({0, 6, 8}, 5), {0, 3, 4}));
    // The length equals the limit, so the vector must come back unchanged, which is why this
    // comparison is exact.
    EXPECT_EQ(Vec3::ClampMagnitude({0, 3, 4}, 5), Vec3(0, 3, 4));
    EXPECT_TRUE(VecNear(Vec3(Vec2::ClampMagnitude({6, 8}, 1)), {0.6f, 0.8f, 0}));
}

TEST(Vec3, ComponentWiseHelpersAndOperators) {
    static_assert(Vec3::Scale({1, 2, 3}, {4, 5, 6}) == Vec3(4, 10, 18));
    static_assert(Vec3::Min({1, 5, 3}, {4, 2, 6}) == Vec3(1, 2, 3));
    static_assert(Vec3::Max({1, 5, 3}, {4, 2, 6}) == Vec3(4, 5, 6));
    static_assert(2.0f * Vec3(1, 2, 3) == Vec3(1, 2, 3) * 2.0f);
    static_assert(Vec3(2, 4, 8) / 2.0f == Vec3(1, 2, 4) && 8.0f / Vec3(2, 4, 8) == Vec3(4, 2, 1));
    static_assert(-Vec3(1, -2, 3) == Vec3(-1, 2, -3) && Vec3(1, 2, 3) != Vec3(1, 2, 4));
    static_assert(Vec3(1, 2, 3)[2] == 3 && Vec2(1, 2)[1] == 2);
    // Each compound operator changes v in place: (2,3,4), (4,6,8), (4,6,0), (2,3,0), and writing
    // index 0 then gives (7,3,0).
    Vec3 v{1, 2, 3};
    v += {1, 1, 1};
    v *= 2.0f;
    v -= {0, 0, 8};
    v /= 2.0f;
    v[0] = 7;
    EXPECT_EQ(v, Vec3(7, 3, 0));
    EXPECT_FLOAT_EQ(Vec3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
    EXPECT_FLOAT_EQ(Vec2::Distance({1, 1}, {4, 5}), 5.0f);
}

TEST(Vec3, ConvertsToAndFromVec2) {
    static_assert(Vec3(Vec2(1, 2)) == Vec3(1, 2, 0));
    // Narrowing to two components drops z, so a trip through Vec2 and back does not restore it.
    static_assert(Vec2(Vec3(1, 2, 3)) == Vec2(1, 2));
    static_assert(Vec3(1, 2) == Vec3(1, 2, 0));
}

TEST(Vec3, FormatsWithTwoDecimals) {
    EXPECT_EQ(Vec3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    // -0.125 is exact in binary and so a true rounding tie; the expected text takes the even
    // digit. The large value must be written out without an exponent.
    EXPECT_EQ(Vec3(-0.125f, 1e6f, 0).ToString(), "(-0.12, 1000000.00, 0.00)");
    EXPECT_EQ(Vec2(0.5f, -2).ToString(), "(0.50, -2.00)");
}

} // namespace
} // namespace Engine
