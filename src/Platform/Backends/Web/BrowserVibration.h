#pragma once
// Vibration in the browser: a kind's pattern handed to the page's vibration call as on/off milliseconds (the
// browser has no strengths, so the motors' levels are dropped). Browsers without the call stay silent; the
// haptics service still records every request.
#include "Platform/Haptics/HapticsBackend.h"

namespace Engine {

class BrowserVibration final : public HapticsBackend {
public:
    void Play(const HapticRequest& request, const HapticPattern& pattern) override;
};

} // namespace Engine
