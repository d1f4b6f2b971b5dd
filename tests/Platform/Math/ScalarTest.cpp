/*
 * Checks scalar helpers for interpolation, stepping, wrapping and comparison, largely through
 * tables of inputs and expected results. The cases concentrate on range ends, empty ranges,
 * targets already reached and angles that cross 0 or 360. Compile-time assertions at the end also
 * require some helpers to be usable in constant expressions.
 */
#include "Platform/Math/Scalar.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Scalar, LerpClampsAndUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(Scalar::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Scalar::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Scalar::Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(Scalar::LerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f);
}

TEST(Scalar, InverseLerpIsZeroForEmptyRangeAndClamped) {
    struct Case {
        float a, b, v, expected;
    };
    // A reversed range works as well: (2.5 - 10) / (0 - 10) = 0.75. An empty range gives 0 even
    // for a value far outside it, which avoids a division by zero.
    for (const Case& c : {Case{0, 10, 5, 0.5f}, Case{10, 0, 2.5f, 0.75f}, Case{3, 3, 3, 0},
                          Case{3, 3, 100, 0}, Case{0, 10, -5, 0}, Case{0, 10, 50, 1}}) {
        EXPECT_FLOAT_EQ(Scalar::InverseLerp(c.a, c.b, c.v), c.expected) << c.a << " " << c.b << " " << c.v;
    }
}

TEST(Scalar, MoveTowardsStopsAtTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The step limit is a positive size, and its direction comes from the target: from 0 towards
    // -10 by 3 gives -3.
    for (const Case& c : {Case{0, 10, 3, 3}, Case{0, -10, 3, -3}, Case{9, 10, 3, 10}, Case{10, 10, 3, 10},
                          Case{-9.5f, -10, 3, -10}}) {
        EXPECT_FLOAT_EQ(Scalar::MoveTowards(c.current, c.target, c.maxDelta), c.expected) << c.current;
    }
}

TEST(Scalar, RepeatWrapsIntoHalfOpenRange) {
    struct Case {
        float t, length, expected;
    };
    // Adding 360 to -1e-8 rounds to exactly 360 in a float, which lies outside the range, so that
    // case must end at 0.
    for (const Case& c : {Case{370, 360, 10}, Case{-10, 360, 350}, Case{360, 360, 0}, Case{-360, 360, 0},
                          Case{-1e-8f, 360, 0}, Case{5, 0, 0}, Case{2.5f, 1, 0.5f}}) {
        const float r = Scalar::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.expected, 1e-4f) << c.t;
        // No result of 0 is below a length of 0, so that case is held against 1 instead.
        EXPECT_LT(r, c.length > 0 ? c.length : 1.0f) << c.t;
    }
}

TEST(Scalar, DeltaAngleTakesTheShortWay) {
    struct Case {
        float a, b, expected;
    };
    // A half turn is equally short both ways, and the positive sign is expected: 0 to 180 gives
    // 180.
    for (const Case& c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{720, 90, 90},
                          Case{-90, 90, 180}, Case{45, 45, 0}}) {
        EXPECT_NEAR(Scalar::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
    EXPECT_NEAR(Scalar::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // The result is not wrapped: 350 + 20 * 0.5 stays 360 and does not become 0.
    EXPECT_NEAR(Scalar::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
}

TEST(Scalar, SignCountsZeroAsPositive) {
    EXPECT_EQ(Scalar::Sign(-0.5f), -1.0f);
    EXPECT_EQ(Scalar::Sign(0.0f), 1.0f);
    EXPECT_EQ(Scalar::Sign(2.0f), 1.0f);
}

TEST(Scalar, ApproximatelyIsRelativeForLargeValues) {
    EXPECT_TRUE(Scalar::Approximately(1.0f, 1.0f + 1e-7f));
    // A gap of 0.05 passes at 100000, while 1e-5 is too much next to 0, where a small absolute
    // limit has to take over.
    EXPECT_TRUE(Scalar::Approximately(100000.0f, 100000.05f));
    EXPECT_FALSE(Scalar::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Scalar::Approximately(0.0f, 1e-7f));
    EXPECT_FALSE(Scalar::Approximately(0.0f, 1e-5f));
}

static_assert(Scalar::Clamp(5.0f, 0.0f, 1.0f) == 1.0f && Scalar::Clamp01(-1.0f) == 0.0f);
static_assert(Scalar::SmoothStep(0.0f, 1.0f, 0.5f) == 0.5f);

} // namespace
} // namespace Engine
