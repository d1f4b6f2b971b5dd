/*
 * Builds curves from keys and evaluates them by cubic Hermite interpolation. The constructor and
 * AddKey keep the keys in ascending time, which the binary searches in AddKey and Evaluate depend
 * on. The key list is public, so code that writes it directly must call SortKeys before using
 * either.
 */
#include "Platform/Animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "Platform/Content/Reflection.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    SortKeys();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // From (0, 0) to (2, 4) the slope is 2. Two keys at the same time have no slope, and 0 avoids
    // dividing by zero.
    const float slope = timeEnd == timeStart ? 0 : (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

void AnimationCurve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

size_t AnimationCurve::AddKey(Keyframe key) {
    // The search lands after any keys of the same time, so adding time 1 to keys at 0, 1, 1
    // returns index 3.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float time, const Keyframe& k) { return time < k.time; });
    const auto inserted = keys.insert(at, key);
    return static_cast<size_t>(inserted - keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (!(time > keys.front().time)) return keys.front().value; // also catches NaN
    if (time >= keys.back().time) return keys.back().value;
    // The time is now strictly between the first and last key, so `next` has a key before it and
    // is never the end.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    if (span <= 0) return k1.value;
    // Either side of a segment can make it a step. Checked before the blend, where an infinite
    // tangent would turn the result infinite or NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite weights: at s = 0 only h00 is 1, at s = 1 only h01. Halfway they are 0.5, 0.125, 0.5
    // and -0.125. Tangents are slopes over time while s runs from 0 to 1, hence the factor `span`
    // on both.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

VELMORA_REGISTER(Keyframe) {
    type.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
}

VELMORA_REGISTER(AnimationCurve) {
    type.Field("keys", &AnimationCurve::keys);
}

} // namespace Engine
