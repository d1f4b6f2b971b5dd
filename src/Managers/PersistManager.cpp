/*
 * Holds two switches in memory and writes changes through to the preferences store. The getters
 * answer from the fields; the store is read only in OnFirstFrame, and each setter updates its
 * field before calling Store.
 */
#include "Managers/PersistManager.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Storage/Preferences.h"

namespace Velmora::Managers {

void PersistManager::OnFirstFrame() {
    Engine::Preferences& store = Engine::Preferences::Shared();
    // A setter used before the first frame has already stored its value, so this read brings the
    // same value back.
    _soundsEnabled = store.GetInt(SoundsEnabledKey, 1) != 0;
    _hapticsEnabled = store.GetInt(HapticsEnabledKey, 1) != 0;
}

void PersistManager::SetSoundsEnabled(bool enabled) {
    _soundsEnabled = enabled;
    Store(SoundsEnabledKey, enabled);
}

void PersistManager::SetHapticsEnabled(bool enabled) {
    _hapticsEnabled = enabled;
    Store(HapticsEnabledKey, enabled);
}

void PersistManager::Store(const std::string& key, bool enabled) {
    Engine::Preferences& store = Engine::Preferences::Shared();
    store.SetInt(key, enabled ? 1 : 0);
    store.Save();
}

VELMORA_REGISTER(PersistManager) {
    type.Base<Engine::ScriptComponent>()
        .Property("SoundsEnabled", &PersistManager::SoundsEnabled)
        .Property("HapticsEnabled", &PersistManager::HapticsEnabled)
        .Method<&PersistManager::SetSoundsEnabled>("SetSoundsEnabled")
        .Method<&PersistManager::SetHapticsEnabled>("SetHapticsEnabled");
}

} // namespace Velmora::Managers
