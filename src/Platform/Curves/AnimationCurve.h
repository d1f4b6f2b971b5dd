#pragma once
// A curve through keys, authored as {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, ...]}
// with keys in time order. Between two keys it is the cubic Hermite spline of their values and tangents;
// before the first key and after the last it holds their values. No keys: 0 everywhere.
#include <vector>

#include "Platform/Content/Reflection.h"
#include "Platform/Curves/Keyframe.h"

namespace Engine {

class AnimationCurve {
public:
    VELMORA_RECORD;

    std::vector<Keyframe> keys;

    // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
};

} // namespace Engine
