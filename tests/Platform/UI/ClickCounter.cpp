/*
 * Registers the methods of ClickCounter under the names by which the UI tests attach them to
 * control events.
 */
#include "Platform/Content/Reflection.h"
#include "UIScene.h"

namespace Engine::Testing {

VELMORA_REGISTER(ClickCounter) {
    type.Base<ScriptComponent>()
        .Method("Count", &ClickCounter::Count)
        .Method("TakeFloat", &ClickCounter::TakeFloat)
        .Method("TakeInt", &ClickCounter::TakeInt)
        .Method("Throw", &ClickCounter::Throw);
}

} // namespace Engine::Testing
