/*
 * Exposes the level reactions as methods callable by name, so that events wired in content find
 * their targets; the calls themselves have no effect.
 */
#include "Managers/AnalyticsManager.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::Managers {

VELMORA_REGISTER(AnalyticsManager) {
    type.Base<Engine::ScriptComponent>()
        .Method("OnLevelLoad", &AnalyticsManager::OnLevelLoad)
        .Method("OnLevelSuccess", &AnalyticsManager::OnLevelSuccess)
        .Method("OnLevelFail", &AnalyticsManager::OnLevelFail);
}

} // namespace Velmora::Managers
