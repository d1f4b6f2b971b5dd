#pragma once
// One key of an animation curve: a value at a time, with the slopes (value per unit of time) on either side.
#include "Platform/Content/Reflection.h"

namespace Engine {

struct Keyframe {
    VELMORA_RECORD;

    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

} // namespace Engine
