#pragma once
// A curve of keys (time, value, in and out tangents) evaluated by cubic Hermite interpolation between the two
// keys around t; before the first key and after the last it holds their values. Keys are kept in time order.
//   content: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, {"time": 1, "value": 1}]}
#include <cstddef>
#include <vector>

#include "Platform/Content/Record.h"

namespace Engine {

struct Keyframe {
    VELMORA_RECORD;
    float time = 0;
    float value = 0;
    // Slopes (value per second) arriving at and leaving the key; an infinite slope holds the value (a step).
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    VELMORA_RECORD;
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes);
    // A straight line between two keys (the tangents are its slope).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-curve between two keys with flat tangents.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    // Inserts in time order; returns the key's index.
    size_t AddKey(Keyframe key);
    // Puts keys authored out of order into time order.
    void SortKeys();
};

} // namespace Engine
