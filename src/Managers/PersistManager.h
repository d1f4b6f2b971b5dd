#pragma once
// The player's two switches, sound and vibration, kept in the preferences store under "SoundsEnabled" and
// "HapticsEnabled" (1 on, 0 off; absent or any non-zero value reads as on). Read on the first frame; until
// then both read as on. Every change is written and flushed at once, so a switch survives the game being
// killed right after the tap.
#include <string>

#include "Framework/Singletons/Singleton.h"

namespace Velmora::Managers {

class PersistManager : public Utilities::Singleton<PersistManager> {
public:
    bool SoundsEnabled() const { return _soundsEnabled; }
    void SetSoundsEnabled(bool enabled);
    bool HapticsEnabled() const { return _hapticsEnabled; }
    void SetHapticsEnabled(bool enabled);

protected:
    void OnFirstFrame() override;

private:
    static inline const std::string SoundsEnabledKey = "SoundsEnabled";
    static inline const std::string HapticsEnabledKey = "HapticsEnabled";

    static void Store(const std::string& key, bool enabled);

    bool _soundsEnabled = true;
    bool _hapticsEnabled = true;
};

} // namespace Velmora::Managers
