#pragma once
// One group of a mixer: sources route into it, it routes into its parent; its level is the exposed parameter
// it names (in decibels), so a setter component turns a volume slider into that parameter.
#include <string>

#include "Platform/Content/Record.h"

namespace Engine {

struct AudioMixerGroup {
    VELMORA_RECORD;

    std::string name;
    // Name of the parent group; empty for a top group.
    std::string parent;
    // Name of the exposed parameter that sets this group's level; empty for a fixed 0 dB.
    std::string volumeParameter;
};

} // namespace Engine
