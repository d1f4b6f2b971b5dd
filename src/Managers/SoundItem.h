#pragma once
// A named sound of the sound manager's list, authored in content: {"name": "click", "source": {"asset":
// ...}}.
#include <string>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Objects/Ref.h"

namespace Velmora::Managers {

struct SoundItem {
    VELMORA_RECORD;

    std::string name;
    Engine::Ref<Engine::AudioClip> source;
};

} // namespace Velmora::Managers
