/*
 * Registers the counter component's four methods by name, so that a response list can find them
 * from a string.
 */
#include "Platform/Content/Reflection.h"
#include "UIScene.h"

namespace Engine::Testing {

VELMORA_REGISTER(ClickCounter) {
    type.Base<ScriptComponent>()
        .Method<&ClickCounter::Count>("Count")
        .Method<&ClickCounter::TakeFloat>("TakeFloat")
        .Method<&ClickCounter::TakeInt>("TakeInt")
        .Method<&ClickCounter::Throw>("Throw");
}

} // namespace Engine::Testing
