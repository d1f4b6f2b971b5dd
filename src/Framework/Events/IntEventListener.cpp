/*
 * Registers the int listener with reflection as a script component, exposing its event and
 * response list as named fields.
 */
#include "Framework/Events/IntEventListener.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::EventBroadcastSystem::Listeners {

VELMORA_REGISTER(IntEventListener) {
    type.Base<Engine::ScriptComponent>()
        .Field("gameEvent", &IntEventListener::gameEvent)
        .Field("eventResponse", &IntEventListener::eventResponse);
}

} // namespace Velmora::EventBroadcastSystem::Listeners
