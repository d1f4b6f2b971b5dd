/*
 * Builds straight-line curves and evaluates keyed ones, and registers both record types so that
 * content can supply the keys. Evaluate relies on the keys being in time order and does not sort
 * them.
 */
#include "Platform/Curves/AnimationCurve.h"

namespace Engine {

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // From (0, 0) to (2, 6) the slope is 3. Equal times get slope 0 instead of a division by zero.
    const float slope = span != 0 ? (valueEnd - valueStart) / span : 0.0f;
    AnimationCurve curve;
    curve.keys = {{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}};
    return curve;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (!(time > keys.front().time)) return keys.front().value; // also a NaN time
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[i + 1];
        // A time exactly on a key belongs to the segment after it, so of several keys at one time
        // the last decides.
        if (time >= b.time) continue;
        const float span = b.time - a.time;
        if (!(span > 0)) return b.value;
        const float s = (time - a.time) / span;
        const float s2 = s * s, s3 = s2 * s;
        // The tangents are slopes per unit of time while s runs from 0 to 1, hence the factor
        // `span`. On the line above, time 1 gives 0.75 + 3 - 0.75 = 3.
        return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
               (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
    }
    return keys.back().value;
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
