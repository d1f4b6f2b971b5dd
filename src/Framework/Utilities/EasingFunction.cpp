/*
 * Supplies easing curves and their slopes as stateless functions of start, end and value, and
 * finds them by Ease number. A curve turns value, the share of time elapsed, into a fraction of
 * the way, and Along maps that fraction between start and end. GetEasingFunction and
 * GetEasingFunctionDerivative read two tables with the same index, so a curve and its slope must
 * hold the same position in both. ScaleTween fetches a curve once and then calls it at each step
 * with _elapsed / _duration.
 */
#include "Framework/Utilities/EasingFunction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace Velmora::Utilities {

namespace {

using Curve = float (*)(float, float, float);

constexpr float Pi = std::numbers::pi_v<float>;
// With this value EaseInBack dips to about -0.1 near value 0.42 before it rises, and EaseOutBack
// peaks at about 1.1 near 0.58.
constexpr float BackOvershoot = 1.70158f;
// BackOvershoot * 1.525: the in-out curve squeezes each pull into half the time.
constexpr float InOutBackOvershoot = 2.5949094f;
// One full swing takes 0.3 of the value range, so a whole run holds 1 / 0.3, about 3.3 swings.
constexpr float ElasticPeriod = 0.3f;
// A quarter period puts a peak of the swing where the decay starts, so the curve meets its ends.
constexpr float ElasticPhase = ElasticPeriod / 4.0f;
// Equal to 2.75 squared, so the first arc reaches exactly 1 at x = 1 / 2.75. It must change
// together with the breakpoints and heights in ArcAt, or the arcs no longer meet at 1.
constexpr float BounceFactor = 7.5625f;
// The slope of 2^(10x) is 10 * ln 2 * 2^(10x). This halved factor serves the in-out curves, which
// scale their power by 0.5, and the out curves that write 2 * 2^(-10x) as 2^(1 - 10x).
constexpr float FiveLn2 = 5.0f * EasingFunction::NATURAL_LOG_OF_2;
constexpr float TenLn2 = 10.0f * EasingFunction::NATURAL_LOG_OF_2;

using Ease = EasingFunction::Ease;
using E = EasingFunction;

// Indexed by Ease, so the order must follow the enumeration.
constexpr std::array<Curve, 32> Curves = {
    &E::EaseInQuad,      &E::EaseOutQuad,      &E::EaseInOutQuad, &E::EaseInCubic,    &E::EaseOutCubic,
    &E::EaseInOutCubic,  &E::EaseInQuart,      &E::EaseOutQuart,  &E::EaseInOutQuart, &E::EaseInQuint,
    &E::EaseOutQuint,    &E::EaseInOutQuint,   &E::EaseInSine,    &E::EaseOutSine,    &E::EaseInOutSine,
    &E::EaseInExpo,      &E::EaseOutExpo,      &E::EaseInOutExpo, &E::EaseInCirc,     &E::EaseOutCirc,
    &E::EaseInOutCirc,   &E::Linear,           &E::Spring,        &E::EaseInBounce,   &E::EaseOutBounce,
    &E::EaseInOutBounce, &E::EaseInBack,       &E::EaseOutBack,   &E::EaseInOutBack,  &E::EaseInElastic,
    &E::EaseOutElastic,  &E::EaseInOutElastic,
};

// Follows the order of Curves entry by entry. A shifted row would still compile and hand out the
// slope of another curve.
constexpr std::array<Curve, 32> Derivatives = {
    &E::EaseInQuadD,      &E::EaseOutQuadD,      &E::EaseInOutQuadD, &E::EaseInCubicD,    &E::EaseOutCubicD,
    &E::EaseInOutCubicD,  &E::EaseInQuartD,      &E::EaseOutQuartD,  &E::EaseInOutQuartD, &E::EaseInQuintD,
    &E::EaseOutQuintD,    &E::EaseInOutQuintD,   &E::EaseInSineD,    &E::EaseOutSineD,    &E::EaseInOutSineD,
    &E::EaseInExpoD,      &E::EaseOutExpoD,      &E::EaseInOutExpoD, &E::EaseInCircD,     &E::EaseOutCircD,
    &E::EaseInOutCircD,   &E::LinearD,           &E::SpringD,        &E::EaseInBounceD,   &E::EaseOutBounceD,
    &E::EaseInOutBounceD, &E::EaseInBackD,       &E::EaseOutBackD,   &E::EaseInOutBackD,  &E::EaseInElasticD,
    &E::EaseOutElasticD,  &E::EaseInOutElasticD,
};

// Catches an enumerator inserted before the last one without a table entry. It compares counts, so
// two swapped entries pass.
static_assert(Curves.size() == static_cast<std::size_t>(Ease::EaseInOutElastic) + 1);
static_assert(Derivatives.size() == Curves.size());

// A number outside the table gives an empty Function instead of reading past the end.
// ScaleTween::Start tests for that and falls back to Linear.
EasingFunction::Function Lookup(const std::array<Curve, 32>& table, Ease ease) {
    const auto index = static_cast<int32_t>(ease);
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return {};
    return table[static_cast<std::size_t>(index)];
}

// The fraction is not clamped: the back and elastic curves pass values below 0 or above 1 to
// overshoot. For example, Along(0.9, 1, 1.1) gives 1.01.
float Along(float start, float end, float fraction) {
    return start + (end - start) * fraction;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// With a phase of a quarter period, the sine of this angle equals -cos(2 * Pi * x /
// ElasticPeriod). That is -1 at x = 0 and the same for x and -x, which the in and out curves both
// rely on.
float ElasticAngle(float x) {
    return (x - ElasticPhase) * (2.0f * Pi) / ElasticPeriod;
}

// The lowest point of one upward-opening parabola: offset is its x, height the value there.
struct BounceArc {
    float offset;
    float height;
};

// Four parabolas of one curvature, each lower than the last, touching 1 where they meet.
BounceArc ArcAt(float x) {
    // Each breakpoint lies halfway between the lowest points of two arcs once their heights are
    // counted in: at x = 2 / 2.75 the second arc gives 0.25 + 0.75 and the third 0.0625 + 0.9375,
    // both 1.
    if (x < 1.0f / 2.75f) return {0.0f, 0.0f};
    if (x < 2.0f / 2.75f) return {1.5f / 2.75f, 0.75f};
    if (x < 2.5f / 2.75f) return {2.25f / 2.75f, 0.9375f};
    return {2.625f / 2.75f, 0.984375f};
}

// At x = 0.5 the second arc applies: the offset is 0.5 - 0.5455 = -0.0455, its scaled square
// 0.0156, and the result about 0.766.
float Bounce(float x) {
    const BounceArc arc = ArcAt(x);
    const float offset = x - arc.offset;
    return BounceFactor * offset * offset + arc.height;
}

// The arc's height is constant and drops out of the slope. At x = 0.5 the slope is about -0.69, as
// the curve is still falling towards 0.75. It jumps from positive to negative where two arcs meet.
float BounceSlope(float x) {
    return 2.0f * BounceFactor * (x - ArcAt(x).offset);
}

// Even powers lose the sign of x and odd ones keep it. With the negative value - 1, the out curves
// therefore subtract a fourth power from 1 but add a cube or fifth power to 1.
float Square(float x) {
    return x * x;
}
float Cube(float x) {
    return x * x * x;
}
float Fourth(float x) {
    return Square(Square(x));
}
float Fifth(float x) {
    return Fourth(x) * x;
}

} // namespace

// The result may be empty, so a caller must test it before calling it.
EasingFunction::Function EasingFunction::GetEasingFunction(Ease easingFunction) {
    return Lookup(Curves, easingFunction);
}

// Empty under the same condition as GetEasingFunction. The function returned takes the same start,
// end and value as the curve it belongs to.
EasingFunction::Function EasingFunction::GetEasingFunctionDerivative(Ease easingFunction) {
    return Lookup(Derivatives, easingFunction);
}

// Curves. The in-out curves run each half on u = 2 * value.

float EasingFunction::EaseInQuad(float start, float end, float value) {
    return Along(start, end, Square(value));
}

// The fraction is 2 * value - value * value, so half the time covers 0.75 of the way. A press from
// 1 to 0.9 stands at 0.925 by then.
float EasingFunction::EaseOutQuad(float start, float end, float value) {
    return Along(start, end, -value * (value - 2.0f));
}

// Both formulas give 0.5 at u = 1, so the halves join without a step. At value 0.75, u is 1.5 and
// the fraction -0.5 * (0.5 * -1.5 - 1) = 0.875.
float EasingFunction::EaseInOutQuad(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return Along(start, end, 0.5f * Square(u));
    return Along(start, end, -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f));
}

float EasingFunction::EaseInCubic(float start, float end, float value) {
    return Along(start, end, Cube(value));
}

float EasingFunction::EaseOutCubic(float start, float end, float value) {
    return Along(start, end, Cube(value - 1.0f) + 1.0f);
}

// The second half moves its origin to u = 2, where the cube is 0 and the fraction 1. At u = 1 it
// gives 0.5 * (-1 + 2) = 0.5, the same as the first half.
float EasingFunction::EaseInOutCubic(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return Along(start, end, 0.5f * Cube(u));
    return Along(start, end, 0.5f * (Cube(u - 2.0f) + 2.0f));
}

float EasingFunction::EaseInQuart(float start, float end, float value) {
    return Along(start, end, Fourth(value));
}

float EasingFunction::EaseOutQuart(float start, float end, float value) {
    return Along(start, end, -(Fourth(value - 1.0f) - 1.0f));
}

// The fourth power of u - 2 is positive, so it is subtracted here where the cubic and quintic
// versions add theirs.
float EasingFunction::EaseInOutQuart(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return Along(start, end, 0.5f * Fourth(u));
    return Along(start, end, -0.5f * (Fourth(u - 2.0f) - 2.0f));
}

float EasingFunction::EaseInQuint(float start, float end, float value) {
    return Along(start, end, Fifth(value));
}

float EasingFunction::EaseOutQuint(float start, float end, float value) {
    return Along(start, end, Fifth(value - 1.0f) + 1.0f);
}

float EasingFunction::EaseInOutQuint(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return Along(start, end, 0.5f * Fifth(u));
    return Along(start, end, 0.5f * (Fifth(u - 2.0f) + 2.0f));
}

// A quarter of a cosine wave: the fraction is 0 at value 0 and 1 at value 1, apart from rounding.
float EasingFunction::EaseInSine(float start, float end, float value) {
    return Along(start, end, 1.0f - std::cos(value * Pi / 2.0f));
}

float EasingFunction::EaseOutSine(float start, float end, float value) {
    return Along(start, end, std::sin(value * Pi / 2.0f));
}

// Half a cosine wave already slows at both ends, so this in-out curve needs no split at the
// middle.
float EasingFunction::EaseInOutSine(float start, float end, float value) {
    return Along(start, end, -0.5f * (std::cos(Pi * value) - 1.0f));
}

// At value 0 the fraction is 2^-10, about 0.001, and not exactly 0. EaseOutExpo mirrors this with
// about 0.999 at value 1.
float EasingFunction::EaseInExpo(float start, float end, float value) {
    return Along(start, end, std::pow(2.0f, 10.0f * (value - 1.0f)));
}

float EasingFunction::EaseOutExpo(float start, float end, float value) {
    return Along(start, end, 1.0f - std::pow(2.0f, -10.0f * value));
}

float EasingFunction::EaseInOutExpo(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return Along(start, end, 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f)));
    return Along(start, end, 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f))));
}

// The root needs value within -1 to 1; beyond that its argument is negative and the result is not
// a number.
float EasingFunction::EaseInCirc(float start, float end, float value) {
    return Along(start, end, -(std::sqrt(1.0f - Square(value)) - 1.0f));
}

float EasingFunction::EaseOutCirc(float start, float end, float value) {
    return Along(start, end, std::sqrt(1.0f - Square(value - 1.0f)));
}

// Each half traces a quarter circle of radius 1 in u, scaled by 0.5. Both roots are 0 at u = 1, so
// both halves meet at 0.5.
float EasingFunction::EaseInOutCirc(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return Along(start, end, -0.5f * (std::sqrt(1.0f - Square(u)) - 1.0f));
    return Along(start, end, 0.5f * (std::sqrt(1.0f - Square(u - 2.0f)) + 1.0f));
}

// Clamped, so a value past either end holds at that end instead of running on as the polynomial
// curves do.
float EasingFunction::Linear(float start, float end, float value) {
    return Along(start, end, Clamp01(value));
}

float EasingFunction::Spring(float start, float end, float value) {
    // The clamp also keeps 1 - c from going negative, which std::pow cannot raise to 2.2 without
    // giving a non-number.
    const float c = Clamp01(value);
    // The cube makes the swings come faster as c grows, while the power of 1 - c fades them to 0.
    // At c = 1 the wobble is gone and the fraction is exactly 1.
    const float wobble = std::sin(Pi * c * (0.2f + 2.5f * Cube(c))) * std::pow(1.0f - c, 2.2f);
    return Along(start, end, (wobble + c) * (1.0f + 1.2f * (1.0f - c)));
}

// EaseOutBounce mirrored in both time and height, so the small bounces come first.
float EasingFunction::EaseInBounce(float start, float end, float value) {
    return Along(start, end, 1.0f - Bounce(1.0f - value));
}

float EasingFunction::EaseOutBounce(float start, float end, float value) {
    return Along(start, end, Bounce(value));
}

// At value 0.25, u is 0.5 and the fraction is 0.5 * (1 - 0.766), about 0.117. At the middle both
// halves reach 0.5, since Bounce(0) is 0.
float EasingFunction::EaseInOutBounce(float start, float end, float value) {
    const float u = 2.0f * value;
    if (value < 0.5f) return Along(start, end, 0.5f * (1.0f - Bounce(1.0f - u)));
    return Along(start, end, 0.5f * Bounce(u - 1.0f) + 0.5f);
}

float EasingFunction::EaseInBack(float start, float end, float value) {
    return Along(start, end, Square(value) * ((BackOvershoot + 1.0f) * value - BackOvershoot));
}

// EaseInBack mirrored: w runs from -1 to 0, and the fraction passes 1 before settling. A release
// from 0.9 to 1 therefore peaks at about 1.01.
float EasingFunction::EaseOutBack(float start, float end, float value) {
    const float w = value - 1.0f;
    return Along(start, end, Square(w) * ((BackOvershoot + 1.0f) * w + BackOvershoot) + 1.0f);
}

// The 0.5 factor would halve the pull, so the larger InOutBackOvershoot is used and the dip still
// comes to about -0.1.
float EasingFunction::EaseInOutBack(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f)
        return Along(start, end, 0.5f * Square(u) * ((InOutBackOvershoot + 1.0f) * u - InOutBackOvershoot));
    const float w = u - 2.0f;
    return Along(start, end,
                 0.5f * (Square(w) * ((InOutBackOvershoot + 1.0f) * w + InOutBackOvershoot) + 2.0f));
}

// The elastic curves miss their ends by a tiny swing, so the exact ends are pinned.

float EasingFunction::EaseInElastic(float start, float end, float value) {
    if (value == 0.0f) return start;
    // Written as Along computes a fraction of 1, so it carries the same rounding as the other
    // curves.
    if (value == 1.0f) return start + (end - start);
    const float w = value - 1.0f;
    return Along(start, end, -std::pow(2.0f, 10.0f * w) * std::sin(ElasticAngle(w)));
}

float EasingFunction::EaseOutElastic(float start, float end, float value) {
    if (value == 0.0f) return start;
    if (value == 1.0f) return start + (end - start);
    // Without the pin above, value 1 would leave a swing of 0.5 / 1024, about 0.0005 of the way.
    return Along(start, end, std::pow(2.0f, -10.0f * value) * std::sin(ElasticAngle(value)) + 1.0f);
}

float EasingFunction::EaseInOutElastic(float start, float end, float value) {
    if (value == 0.0f) return start;
    const float u = 2.0f * value;
    if (u == 2.0f) return start + (end - start);
    // Moves the centre of the swing to the middle of the run. At w = 0 the sine is -1, so both
    // halves give 0.5 there.
    const float w = u - 1.0f;
    if (u < 1.0f) return Along(start, end, -0.5f * std::pow(2.0f, 10.0f * w) * std::sin(ElasticAngle(w)));
    return Along(start, end, 0.5f * std::pow(2.0f, -10.0f * w) * std::sin(ElasticAngle(w)) + 1.0f);
}

// Derivatives. The in-out ones other than EaseInOutSine give the slope per unit of u.

float EasingFunction::EaseInQuadD(float start, float end, float value) {
    return (end - start) * 2.0f * value;
}

float EasingFunction::EaseOutQuadD(float start, float end, float value) {
    return (end - start) * (-value - (value - 2.0f));
}

// At value 0.25, u is 0.5 and the result 0.5 * (end - start). Because u runs twice as fast as
// value, the slope per unit of value is double that.
float EasingFunction::EaseInOutQuadD(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return (end - start) * u;
    return (end - start) * (1.0f - (u - 1.0f));
}

float EasingFunction::EaseInCubicD(float start, float end, float value) {
    return (end - start) * 3.0f * Square(value);
}

float EasingFunction::EaseOutCubicD(float start, float end, float value) {
    return (end - start) * 3.0f * Square(value - 1.0f);
}

float EasingFunction::EaseInOutCubicD(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return (end - start) * 1.5f * Square(u);
    return (end - start) * 1.5f * Square(u - 2.0f);
}

float EasingFunction::EaseInQuartD(float start, float end, float value) {
    return (end - start) * 4.0f * Cube(value);
}

// The cube of value - 1 is negative before the end, so the minus sign makes the slope positive for
// a rising curve.
float EasingFunction::EaseOutQuartD(float start, float end, float value) {
    return (end - start) * -4.0f * Cube(value - 1.0f);
}

float EasingFunction::EaseInOutQuartD(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return (end - start) * 2.0f * Cube(u);
    return (end - start) * -2.0f * Cube(u - 2.0f);
}

float EasingFunction::EaseInQuintD(float start, float end, float value) {
    return (end - start) * 5.0f * Fourth(value);
}

float EasingFunction::EaseOutQuintD(float start, float end, float value) {
    return (end - start) * 5.0f * Fourth(value - 1.0f);
}

float EasingFunction::EaseInOutQuintD(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return (end - start) * 2.5f * Fourth(u);
    return (end - start) * 2.5f * Fourth(u - 2.0f);
}

float EasingFunction::EaseInSineD(float start, float end, float value) {
    return (end - start) * 0.5f * Pi * std::sin(value * Pi / 2.0f);
}

float EasingFunction::EaseOutSineD(float start, float end, float value) {
    return (end - start) * (Pi / 2.0f) * std::cos(value * Pi / 2.0f);
}

float EasingFunction::EaseInOutSineD(float start, float end, float value) {
    return (end - start) * 0.5f * Pi * std::sin(Pi * value);
}

float EasingFunction::EaseInExpoD(float start, float end, float value) {
    return (end - start) * TenLn2 * std::pow(2.0f, 10.0f * (value - 1.0f));
}

// 10 * ln 2 * 2^(-10 * value), with a factor of 2 moved into the exponent.
float EasingFunction::EaseOutExpoD(float start, float end, float value) {
    return (end - start) * FiveLn2 * std::pow(2.0f, 1.0f - 10.0f * value);
}

// Dividing by the growing power in the second half is the same as multiplying by 2^(-10 * (u -
// 1)). At u = 1 both forms give FiveLn2.
float EasingFunction::EaseInOutExpoD(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return (end - start) * FiveLn2 * std::pow(2.0f, 10.0f * (u - 1.0f));
    return (end - start) * FiveLn2 / std::pow(2.0f, 10.0f * (u - 1.0f));
}

// The slope grows without limit towards value 1, where the divisor reaches 0. EaseOutCircD does
// the same towards value 0.
float EasingFunction::EaseInCircD(float start, float end, float value) {
    return (end - start) * value / std::sqrt(1.0f - Square(value));
}

float EasingFunction::EaseOutCircD(float start, float end, float value) {
    const float w = value - 1.0f;
    return (end - start) * -w / std::sqrt(1.0f - Square(w));
}

// The steep point lies in the middle here: at value 0.5, w is -1 and the divisor 0.
float EasingFunction::EaseInOutCircD(float start, float end, float value) {
    const float u = 2.0f * value;
    if (u < 1.0f) return (end - start) * u / (2.0f * std::sqrt(1.0f - Square(u)));
    const float w = u - 2.0f;
    return (end - start) * -w / (2.0f * std::sqrt(1.0f - Square(w)));
}

float EasingFunction::LinearD(float start, float end, float /*value*/) {
    return end - start;
}

float EasingFunction::SpringD(float start, float end, float value) {
    const float c = Clamp01(value);
    const float rest = 1.0f - c;
    const float phi = Pi * c * (2.5f * Cube(c) + 0.2f);
    // phi is a product of c and a term in c cubed, so its slope has two parts; the second is Pi *
    // c * 7.5 * c * c.
    const float phiSlope = Pi * (2.5f * Cube(c) + 0.2f) + 7.5f * Pi * Cube(c);
    // Slope of the wobble plus c: the first term comes from the fading power, the second from the
    // sine, and the 1 from c itself.
    const float shapeSlope =
        -2.2f * std::pow(rest, 1.2f) * std::sin(phi) + std::pow(rest, 2.2f) * phiSlope * std::cos(phi) + 1.0f;
    const float shape = std::pow(rest, 2.2f) * std::sin(phi) + c;
    // Product rule: the damping factor 1 + 1.2 * (1 - c) falls at 1.2 per unit, and that rate scales the
    // whole shape, the wobble as much as c.
    return (end - start) * ((6.0f * rest / 5.0f + 1.0f) * shapeSlope - 1.2f * shape);
}

// Mirroring in time and in height each flip the sign of the slope, so the two cancel and no minus
// is needed. Only the difference of the ends matters, hence 0 and end - start.
float EasingFunction::EaseInBounceD(float start, float end, float value) {
    return EaseOutBounceD(0.0f, end - start, 1.0f - value);
}

float EasingFunction::EaseOutBounceD(float start, float end, float value) {
    return (end - start) * BounceSlope(value);
}

// The 0.5 is the height of each half. The doubling of time is left out, as in the other slopes
// taken per unit of u.
float EasingFunction::EaseInOutBounceD(float start, float end, float value) {
    const float u = 2.0f * value;
    if (value < 0.5f) return 0.5f * EaseOutBounceD(0.0f, end - start, 1.0f - u);
    return 0.5f * EaseOutBounceD(0.0f, end - start, u - 1.0f);
}

float EasingFunction::EaseInBackD(float start, float end, float value) {
    return (end - start) * (3.0f * (BackOvershoot + 1.0f) * Square(value) - 2.0f * BackOvershoot * value);
}

// Product rule on Square(w) times the bracket in EaseOutBack. At value 1, w is 0 and the slope is
// 0, so the curve settles smoothly.
float EasingFunction::EaseOutBackD(float start, float end, float value) {
    const float w = value - 1.0f;
    return (end - start) *
           ((BackOvershoot + 1.0f) * Square(w) + 2.0f * w * ((BackOvershoot + 1.0f) * w + BackOvershoot));
}

// The same product rule with the in-out overshoot; the 0.5 is already multiplied into the first
// half.
float EasingFunction::EaseInOutBackD(float start, float end, float value) {
    constexpr float pull = InOutBackOvershoot + 1.0f;
    const float u = 2.0f * value;
    if (u < 1.0f) return (end - start) * (0.5f * pull * Square(u) + u * (pull * u - InOutBackOvershoot));
    const float w = u - 2.0f;
    return (end - start) * 0.5f * (pull * Square(w) + 2.0f * w * (pull * w + InOutBackOvershoot));
}

// Mirrored in time, the in-curve is the out-curve turned upside down, so the slopes agree.
float EasingFunction::EaseInElasticD(float start, float end, float value) {
    return EaseOutElasticD(start, end, 1.0f - value);
}

float EasingFunction::EaseOutElasticD(float start, float end, float value) {
    // Twice the decay of the curve itself, which is why the terms below use Pi and FiveLn2 in
    // place of 2 * Pi and 10 * ln 2.
    const float decay = std::pow(2.0f, 1.0f - 10.0f * value);
    const float angle = ElasticAngle(value);
    return (end - start) * (Pi * decay * std::cos(angle) / ElasticPeriod - FiveLn2 * decay * std::sin(angle));
}

float EasingFunction::EaseInOutElasticD(float start, float end, float value) {
    const float u = 2.0f * value;
    const float w = u - 1.0f;
    // Below 1 in the first half, where it multiplies, and from 1 upwards in the second, where
    // dividing by it gives the decay.
    const float growth = std::pow(2.0f, 10.0f * w);
    const float angle = ElasticAngle(w);
    if (u < 1.0f)
        return (end - start) *
               (-FiveLn2 * growth * std::sin(angle) - Pi * growth * std::cos(angle) / ElasticPeriod);
    return (end - start) *
           (Pi * std::cos(angle) / (ElasticPeriod * growth) - FiveLn2 * std::sin(angle) / growth);
}

} // namespace Velmora::Utilities
