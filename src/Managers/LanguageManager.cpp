/*
 * Registers the manager as a component type without authored fields or methods.
 */
#include "Managers/LanguageManager.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::Managers {

VELMORA_REGISTER(LanguageManager) {
    type.Base<Engine::ScriptComponent>();
}

} // namespace Velmora::Managers
