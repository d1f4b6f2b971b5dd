#pragma once
// What plays a vibration on a platform (controller rumble on desktop). Backends are handed each request with
// its kind's pattern; timing the pulses is theirs.
#include "Platform/Haptics/HapticPattern.h"
#include "Platform/Haptics/HapticRequest.h"

namespace Engine {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(const HapticRequest& request, const HapticPattern& pattern) = 0;
};

} // namespace Engine
