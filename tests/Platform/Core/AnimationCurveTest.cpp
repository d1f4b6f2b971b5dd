// Curve evaluation: held ends, Hermite segments, and degenerate keys.
#include <limits>

#include <gtest/gtest.h>

#include "Platform/Curves/AnimationCurve.h"

using Engine::AnimationCurve;

namespace {

// Evaluates a table of curves and times and compares the results with values worked out by hand.
// The curves cover a straight line, flat tangents, two keys at the same time, and no keys.
TEST(AnimationCurveTest, EvaluatesSegmentsAndHoldsTheEnds) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    AnimationCurve flat;
    flat.keys = {{0, 1, 0, 0}, {1, 3, 0, 0}};
    AnimationCurve stacked; // two keys at one time jump
    stacked.keys = {{0, 1, 0, 0}, {0, 5, 0, 0}, {1, 5, 0, 0}};
    struct Case {
        const char* what;
        // The case refers to its curve without copying it, so the curves must live as long as the
        // table.
        const AnimationCurve& curve;
        float time;
        float value;
    };
    const AnimationCurve none;
    // With flat tangents the blend weight is 3t^2 - 2t^3. At t = 0.25 that is 0.1875 - 0.03125 =
    // 0.15625, so going from 1 to 3 gives 1.3125.
    const Case cases[] = {
        {"no keys", none, 0.5f, 0},
        {"line inside", line, 1, 2},
        {"line before", line, -3, 0},
        {"line after", line, 9, 4},
        {"flat tangents, middle", flat, 0.5f, 2},
        {"flat tangents, quarter", flat, 0.25f, 1 + 2 * 0.15625f},
        {"jump", stacked, 0.5f, 5},
        {"NaN time", line, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5) << c.what;
}

} // namespace
