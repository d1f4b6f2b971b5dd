// Hermite evaluation of curves, inside and outside their keys.
#include <cmath>
#include <limits>

#include "Platform/Animation/AnimationCurve.h"
#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Evaluates animation curves from three sides: a table of cases run through one loop, the order
// kept when keys are added, and a curve read from JSON content. Each table row carries its own
// curve by value, plus the name printed when its comparison fails. The JSON case depends on
// CurveHolder being registered, because the text names the component and its field by string.
struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurveTest, EvaluatesBetweenKeysAndHoldsTheEndValuesOutside) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    // Flat tangents leave only h01(s) = 3s² - 2s³, so s = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // A single segment with tangents 0 at the start and 3 at the end: v(s) = h01 + 3 h11.
    const AnimationCurve steep({{0, 0, 0, 0}, {1, 1, 3, 0}});
    // The second segment is two time units long, so time 2 is s = 0.5, halfway between 10 and -10
    // with flat tangents: 0.
    const AnimationCurve three({{0, 0, 0, 0}, {1, 10, 0, 0}, {3, -10, 0, 0}});
    // As an outgoing tangent, infinity marks a step: at time 0.9 the curve still reads 1, although
    // the next key holds 5.
    const float inf = std::numeric_limits<float>::infinity();
    const CurveCase cases[] = {
        {"linear start", linear, 0, 0},
        {"linear middle", linear, 1, 2},
        {"linear quarter", linear, 0.5f, 1},
        {"linear before the first key", linear, -5, 0},
        {"linear after the last key", linear, 9, 4},
        {"flat tangents: the midpoint", ease, 0.5f, 0.5f},
        {"flat tangents: a quarter is h01(0.25)", ease, 0.25f, 0.15625f},
        {"tangent at the end", steep, 0.5f, 0.5f + 3 * (0.125f - 0.25f)},
        {"second segment of three keys", three, 2, 0},
        {"on the middle key", three, 1, 10},
        {"a step holds the value", AnimationCurve({{0, 1, 0, inf}, {1, 5, 0, 0}}), 0.9f, 1},
        {"one key everywhere", AnimationCurve({{2, 7, 0, 0}}), -1, 7},
        {"no keys", AnimationCurve(), 0.5f, 0},
        {"keys given out of order", AnimationCurve({{2, 4, 2, 2}, {0, 0, 2, 2}}), 1, 2},
        {"not a number reads the first key", linear, std::nanf(""), 0},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    curve.AddKey({1, 1, 0, 0});
    curve.AddKey({0, 0, 0, 0});
    // AddKey returns the index where the key landed, here between the keys at 0 and 1.
    EXPECT_EQ(curve.AddKey({0.5f, 9, 0, 0}), 1u);
    ASSERT_EQ(curve.keys.size(), 3u);
    EXPECT_EQ(curve.keys[0].time, 0);
    EXPECT_EQ(curve.Evaluate(0.5f), 9);
}

class AnimationCurveContent : public Testing::HeadlessWorld {};

// Curves are authored inside components; a record field reads them.
struct CurveHolder : ScriptComponent {
    AnimationCurve curve;
};

} // namespace

VELMORA_REGISTER(CurveHolder) {
    type.Base<ScriptComponent>().Field("curve", &CurveHolder::curve);
}

namespace {

TEST_F(AnimationCurveContent, ACurveIsReadFromContent) {
    Ref<SceneObject> root = LoadText(R"({"template": {"name": "Holder", "components": [{"type": "CurveHolder",
        "fields": {"curve": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                                      {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}}}]}})");
    ASSERT_TRUE(root);
    // Tangents of 1 make this segment a straight line. Had they been lost in reading, flat ones
    // would give 0.27 - 0.054 = 0.216.
    EXPECT_NEAR(root->GetComponent<CurveHolder>()->curve.Evaluate(0.3f), 0.3f, 1e-5f);
}

} // namespace
