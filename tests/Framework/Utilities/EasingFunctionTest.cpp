/*
 * Compares every easing curve with an independent double-precision formula, and every derivative
 * with the measured slope of its own curve. The Cases table drives both checks: each row pairs an
 * enumerator with its formula and says how to scale and where to sample the derivative. The tests
 * after the table pin down what it cannot show: which curves clamp, which ends are exact, how
 * enumerator numbers map to functions, and the time unit of the derivatives.
 */
#include "Framework/Utilities/EasingFunction.h"

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Velmora::Utilities::EasingFunction;
using Ease = EasingFunction::Ease;

namespace {

// Reference shapes in double precision, written from the textbook forms on the whole time axis rather than
// from the half-time u, so a slip in either form shows up as a mismatch.
constexpr double Pi = std::numbers::pi;
// With this constant the in curve dips to about -0.1, near x = 0.42, before it rises: an overshoot
// of a tenth of the range.
constexpr double Back = 1.70158;
// Each half of the in-out curve is scaled down by 2, which would halve the overshoot too. The
// larger constant, about 2.595, makes up for it and keeps the dip at about 0.1.
constexpr double InOutBack = Back * 1.525;
constexpr double ElasticRate = 2.0 * Pi / 3.0; // period 0.3 on a time axis stretched by 10

// Four parabolas with the same curvature. Because d * d equals n, each join reaches exactly 1: at
// x = 1 / d the first arc gives n / (d * d) = 1, and the second gives 0.25 + 0.75 = 1. Outside
// 0..1 the first and last arcs simply continue.
double Bounce(double x) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (x < 1.0 / d) return n * x * x;
    if (x < 2.0 / d) return n * (x - 1.5 / d) * (x - 1.5 / d) + 0.75;
    if (x < 2.5 / d) return n * (x - 2.25 / d) * (x - 2.25 / d) + 0.9375;
    return n * (x - 2.625 / d) * (x - 2.625 / d) + 0.984375;
}

double Clamp01(double x) {
    return std::fmin(std::fmax(x, 0.0), 1.0);
}

struct CurveCase {
    const char* name;
    Ease ease;
    double (*shape)(double);
    double derivativeTimeScale; // 2 where the derivative is per unit of u = 2 * value
    bool smoothOutside;         // false where the curve clamps or its square root runs out of range
};

// GoogleTest finds this overload by argument-dependent lookup and prints the curve's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const CurveCase& curve, std::ostream* out) {
    *out << curve.name;
}

// clang-format off
const std::vector<CurveCase> Cases = {
    {"EaseInQuad", Ease::EaseInQuad, [](double x) { return x * x; }, 1, true},
    {"EaseOutQuad", Ease::EaseOutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }, 1, true},
    {"EaseInOutQuad", Ease::EaseInOutQuad,
     [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(2 - 2 * x, 2) / 2; }, 2, true},
    {"EaseInCubic", Ease::EaseInCubic, [](double x) { return x * x * x; }, 1, true},
    {"EaseOutCubic", Ease::EaseOutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }, 1, true},
    {"EaseInOutCubic", Ease::EaseInOutCubic,
     [](double x) { return x < 0.5 ? 4 * std::pow(x, 3) : 1 - std::pow(2 - 2 * x, 3) / 2; }, 2, true},
    {"EaseInQuart", Ease::EaseInQuart, [](double x) { return std::pow(x, 4); }, 1, true},
    {"EaseOutQuart", Ease::EaseOutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }, 1, true},
    {"EaseInOutQuart", Ease::EaseInOutQuart,
     [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(2 - 2 * x, 4) / 2; }, 2, true},
    {"EaseInQuint", Ease::EaseInQuint, [](double x) { return std::pow(x, 5); }, 1, true},
    {"EaseOutQuint", Ease::EaseOutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }, 1, true},
    {"EaseInOutQuint", Ease::EaseInOutQuint,
     [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(2 - 2 * x, 5) / 2; }, 2, true},
    {"EaseInSine", Ease::EaseInSine, [](double x) { return 1 - std::cos(x * Pi / 2); }, 1, true},
    {"EaseOutSine", Ease::EaseOutSine, [](double x) { return std::sin(x * Pi / 2); }, 1, true},
    {"EaseInOutSine", Ease::EaseInOutSine, [](double x) { return (1 - std::cos(Pi * x)) / 2; }, 1, true},
    {"EaseInExpo", Ease::EaseInExpo, [](double x) { return std::exp2(10 * x - 10); }, 1, true},
    {"EaseOutExpo", Ease::EaseOutExpo, [](double x) { return 1 - std::exp2(-10 * x); }, 1, true},
    {"EaseInOutExpo", Ease::EaseInOutExpo,
     [](double x) { return x < 0.5 ? std::exp2(20 * x - 10) / 2 : (2 - std::exp2(10 - 20 * x)) / 2; }, 2, true},
    {"EaseInCirc", Ease::EaseInCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }, 1, false},
    {"EaseOutCirc", Ease::EaseOutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }, 1, false},
    {"EaseInOutCirc", Ease::EaseInOutCirc,
     [](double x) {
         // Each root is real only while its half-time stays within -1..1, that is for x from -0.5
         // to 1.5. Beyond that the formula gives NaN.
         return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2 : (1 + std::sqrt(1 - std::pow(2 - 2 * x, 2))) / 2;
     }, 2, false},
    {"Linear", Ease::Linear, [](double x) { return Clamp01(x); }, 1, false},
    {"Spring", Ease::Spring,
     [](double x) {
         // The clamp also keeps 1 - c from going negative, where a power of 2.2 would be NaN. At c
         // = 1 the sine term vanishes and the result is 1 * (2.2 - 1.2) = 1.
         const double c = Clamp01(x);
         return (std::sin(Pi * c * (0.2 + 2.5 * c * c * c)) * std::pow(1 - c, 2.2) + c) * (2.2 - 1.2 * c);
     }, 1, false},
    {"EaseInBounce", Ease::EaseInBounce, [](double x) { return 1 - Bounce(1 - x); }, 1, true},
    {"EaseOutBounce", Ease::EaseOutBounce, [](double x) { return Bounce(x); }, 1, true},
    {"EaseInOutBounce", Ease::EaseInOutBounce,
     [](double x) { return x < 0.5 ? (1 - Bounce(1 - 2 * x)) / 2 : (1 + Bounce(2 * x - 1)) / 2; }, 2, true},
    {"EaseInBack", Ease::EaseInBack, [](double x) { return (Back + 1) * x * x * x - Back * x * x; }, 1, true},
    {"EaseOutBack", Ease::EaseOutBack,
     [](double x) { return 1 + (Back + 1) * std::pow(x - 1, 3) + Back * std::pow(x - 1, 2); }, 1, true},
    {"EaseInOutBack", Ease::EaseInOutBack,
     [](double x) {
         // This is the in form at 2x, halved, and its mirror image. At x = 0.5 the first
         // expression gives 1 * 1 / 2 = 0.5, and the second gives (1 * (-1 + 0) + 2) / 2 = 0.5 up
         // to the terms in InOutBack, which cancel.
         return x < 0.5 ? std::pow(2 * x, 2) * ((InOutBack + 1) * 2 * x - InOutBack) / 2
                        : (std::pow(2 * x - 2, 2) * ((InOutBack + 1) * (2 * x - 2) + InOutBack) + 2) / 2;
     }, 2, true},
    {"EaseInElastic", Ease::EaseInElastic,
     [](double x) {
         // Unpinned, the formula at x = 0 gives -2^-10 * sin(150 degrees), about -0.0005, instead
         // of 0.
         if (x == 0 || x == 1) return x;
         return -std::exp2(10 * x - 10) * std::sin((10 * x - 10.75) * ElasticRate);
     }, 1, true},
    {"EaseOutElastic", Ease::EaseOutElastic,
     [](double x) {
         // Here the far end is the one that misses: at x = 1 the formula gives 1 + 2^-10 * 0.5,
         // about 1.0005.
         if (x == 0 || x == 1) return x;
         return std::exp2(-10 * x) * std::sin((10 * x - 0.75) * ElasticRate) + 1;
     }, 1, true},
    {"EaseInOutElastic", Ease::EaseInOutElastic,
     [](double x) {
         if (x == 0 || x == 1) return x;
         // Both halves share this sine. At x = 0.5 it is sin(-90 degrees) = -1, so the first half
         // gives 1 / 2 and the second -1 / 2 + 1, and they meet at 0.5.
         const double swing = std::sin((20 * x - 10.75) * ElasticRate);
         return x < 0.5 ? -std::exp2(20 * x - 10) * swing / 2 : std::exp2(10 - 20 * x) * swing / 2 + 1;
     }, 2, true},
};
// clang-format on

constexpr float Start = -1.0f;
// With a start of -1 the span is 4, different from the end value 3, so a curve that forgets to add
// the start or scales by the end instead of the span is caught.
constexpr float End = 3.0f;

class EasingCurveTest : public testing::TestWithParam<CurveCase> {};

TEST_P(EasingCurveTest, MatchesReferenceInsideAndOutsideTheRange) {
    const CurveCase& curve = GetParam();
    const EasingFunction::Function function = EasingFunction::GetEasingFunction(curve.ease);
    ASSERT_TRUE(function);
    // All of these are exact in binary, so the float code and the double formula take the same
    // branch at 0, 0.5 and 1.
    for (const float value : {-0.5f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f}) {
        SCOPED_TRACE("value " + std::to_string(value));
        const double expected = Start + (End - Start) * curve.shape(value);
        const float actual = function(Start, End, value);
        // EaseInCirc at 1.5 takes the root of 1 - 2.25, and EaseOutCirc at -0.5 does the same. NaN
        // never passes EXPECT_NEAR, so the curve is asked to be NaN as well.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << actual;
        } else {
            // The tolerance is absolute up to magnitude 1 and relative above it. EaseInQuint at
            // 1.5 expects 29.375, which allows about 0.0006.
            EXPECT_NEAR(actual, expected, 2e-5 * std::fmax(1.0, std::fabs(expected)));
        }
    }
}

TEST_P(EasingCurveTest, DerivativeMatchesFiniteDifferenceOfCurve) {
    const CurveCase& curve = GetParam();
    const EasingFunction::Function function = EasingFunction::GetEasingFunction(curve.ease);
    const EasingFunction::Function derivative = EasingFunction::GetEasingFunctionDerivative(curve.ease);
    ASSERT_TRUE(derivative);
    // Clear of the in-out midpoint, the bounce arcs' joins and the pinned elastic ends.
    std::vector<float> values = {0.2f, 0.4f, 0.6f, 0.8f};
    // Outside the range a clamped curve is flat while its derivative need not be: at 1.25 the
    // slope of Linear measures 0, but LinearD still returns the span.
    if (curve.smoothOutside) values.insert(values.end(), {-0.25f, 1.25f});
    constexpr float step = 1e-3f;
    for (const float value : values) {
        SCOPED_TRACE("value " + std::to_string(value));
        const float before = value - step;
        const float after = value + step;
        // A central difference. It divides by the distance between the two rounded floats, since
        // adding and subtracting the step does not land exactly 2 * step apart.
        const double slope =
            (double(function(Start, End, after)) - double(function(Start, End, before))) / (after - before);
        // For EaseInOutQuad at 0.2 the slope is 4 * 0.2 times the span of 4, or 3.2. Per unit of u
        // = 2 * value it is half that, 1.6.
        const double expected = slope / curve.derivativeTimeScale;
        EXPECT_NEAR(derivative(Start, End, value), expected, 2e-3 * std::fmax(1.0, std::fabs(expected)));
    }
}

// The last argument names each case after its curve. GoogleTest requires these names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllCurves, EasingCurveTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

TEST(EasingFunctionTest, OnlyLinearAndSpringClamp) {
    EXPECT_FLOAT_EQ(EasingFunction::Linear(0.0f, 10.0f, 1.5f), 10.0f);
    // The unclamped curve runs on past its end: 10 * 1.5 * 1.5 = 22.5.
    EXPECT_FLOAT_EQ(EasingFunction::EaseInQuad(0.0f, 10.0f, 1.5f), 22.5f);
    EXPECT_FLOAT_EQ(EasingFunction::Spring(0.0f, 10.0f, 1.5f), EasingFunction::Spring(0.0f, 10.0f, 1.0f));
    EXPECT_FLOAT_EQ(EasingFunction::Spring(0.0f, 10.0f, -0.5f), 0.0f);
}

TEST(EasingFunctionTest, EndsAreExactWhereThePinningPromisesIt) {
    EXPECT_FLOAT_EQ(EasingFunction::EaseOutBounce(0.0f, 1.0f, 1.0f), 1.0f);
    // The result comes from subtracting two numbers close to 1, so a small rounding error may
    // remain. A fixed tolerance is needed, as EXPECT_FLOAT_EQ against 0 accepts next to nothing.
    EXPECT_NEAR(EasingFunction::EaseInBounce(0.0f, 1.0f, 0.0f), 0.0f, 1e-6f);
    // The elastic ends are compared with EXPECT_EQ because they return the start or end itself,
    // not a computed value.
    EXPECT_EQ(EasingFunction::EaseInElastic(2.0f, 5.0f, 0.0f), 2.0f);
    EXPECT_EQ(EasingFunction::EaseOutElastic(2.0f, 5.0f, 1.0f), 5.0f);
    EXPECT_EQ(EasingFunction::EaseInOutElastic(2.0f, 5.0f, 0.0f), 2.0f);
    EXPECT_EQ(EasingFunction::EaseInOutElastic(2.0f, 5.0f, 1.0f), 5.0f);
    // The exponential curves stop short of their ends by a power of 2.
    EXPECT_FLOAT_EQ(EasingFunction::EaseInExpo(0.0f, 1.0f, 0.0f), 0.0009765625f);
}

TEST(EasingFunctionTest, BackCurvesOvershoot) {
    // Halfway the out curve is already at about 1.088, and a quarter of the way in the in curve is
    // at about -0.064.
    EXPECT_GT(EasingFunction::EaseOutBack(0.0f, 1.0f, 0.5f), 1.0f);
    EXPECT_LT(EasingFunction::EaseInBack(0.0f, 1.0f, 0.25f), 0.0f);
}

TEST(EasingFunctionTest, GettersBindTheNamedFunctionAndNothingOutsideTheEnumeration) {
    using Pointer = float (*)(float, float, float);
    EXPECT_FALSE(EasingFunction::GetEasingFunction(static_cast<Ease>(32)));
    EXPECT_FALSE(EasingFunction::GetEasingFunction(static_cast<Ease>(-1)));
    EXPECT_FALSE(EasingFunction::GetEasingFunctionDerivative(static_cast<Ease>(32)));

    // The number stands in place of the enumerator, so reordering the enumeration fails here.
    // target returns null unless the stored callable is exactly this pointer type, so wrapping the
    // function in a lambda would fail too.
    const EasingFunction::Function spring = EasingFunction::GetEasingFunction(static_cast<Ease>(22));
    ASSERT_NE(spring.target<Pointer>(), nullptr);
    EXPECT_EQ(*spring.target<Pointer>(), &EasingFunction::Spring);
    const EasingFunction::Function linearSlope =
        EasingFunction::GetEasingFunctionDerivative(static_cast<Ease>(21));
    ASSERT_NE(linearSlope.target<Pointer>(), nullptr);
    EXPECT_EQ(*linearSlope.target<Pointer>(), &EasingFunction::LinearD);
}

TEST(EasingFunctionTest, DerivativeTimeUnits) {
    // On the first half the curve is u * u / 2, whose slope at u = 0.5 is 0.5. Measured per unit
    // of value it would be 1.
    EXPECT_FLOAT_EQ(EasingFunction::EaseInOutQuadD(0.0f, 1.0f, 0.25f), 0.5f); // per unit of u
    EXPECT_FLOAT_EQ(EasingFunction::EaseInOutSineD(0.0f, 1.0f, 0.5f),
                    0.5f * std::numbers::pi_v<float>);                // per v
    EXPECT_FLOAT_EQ(EasingFunction::LinearD(2.0f, 5.0f, 7.0f), 3.0f); // constant even past the end
}

} // namespace
