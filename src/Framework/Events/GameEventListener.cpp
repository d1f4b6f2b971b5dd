/*
 * Registers the listener for events without payload as a script component, with its event and
 * response as named fields.
 */
#include "Framework/Events/GameEventListener.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::EventBroadcastSystem::Listeners {

VELMORA_REGISTER(GameEventListener) {
    type.Base<Engine::ScriptComponent>()
        .Field("gameEvent", &GameEventListener::gameEvent)
        .Field("eventResponse", &GameEventListener::eventResponse);
}

} // namespace Velmora::EventBroadcastSystem::Listeners
