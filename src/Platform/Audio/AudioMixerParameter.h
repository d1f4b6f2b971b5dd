#pragma once
// An exposed mixer parameter: a named number that code sets and reads (levels are in decibels).
#include <string>

#include "Platform/Content/Record.h"

namespace Engine {

struct AudioMixerParameter {
    VELMORA_RECORD;

    std::string name;
    float value = 0;
};

} // namespace Engine
