/*
 * Registers the three level reactions as methods callable by name, so that events set in content
 * can reach them.
 */
#include "Managers/AnalyticsManager.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::Managers {

VELMORA_REGISTER(AnalyticsManager) {
    type.Base<Engine::ScriptComponent>()
        .Method<&AnalyticsManager::OnLevelLoad>("OnLevelLoad")
        .Method<&AnalyticsManager::OnLevelSuccess>("OnLevelSuccess")
        .Method<&AnalyticsManager::OnLevelFail>("OnLevelFail");
}

} // namespace Velmora::Managers
