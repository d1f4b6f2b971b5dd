#pragma once
// A named sound of the sound manager's list, authored in content: {"name": "click", "source": {"asset":
// ...}}, optionally with a volume (0 to 1) and a pitch variation: each play of an item with a variation v is
// pitched somewhere in 1 - v .. 1 + v, so a sound heard again and again never repeats exactly.
#include <string>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Content/Record.h"
#include "Platform/Objects/Ref.h"

namespace Velmora::Managers {

struct SoundItem {
    VELMORA_RECORD;

    std::string name;
    Engine::Ref<Engine::AudioClip> source;
    float volume = 1;
    float pitchVariation = 0;
};

} // namespace Velmora::Managers
