/*
 * Registers the float listener with reflection as a script component, exposing its event and its
 * response list as named fields.
 */
#include "Framework/Events/FloatEventListener.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::EventBroadcastSystem::Listeners {

VELMORA_REGISTER(FloatEventListener) {
    type.Base<Engine::ScriptComponent>()
        .Field("gameEvent", &FloatEventListener::gameEvent)
        .Field("eventResponse", &FloatEventListener::eventResponse);
}

} // namespace Velmora::EventBroadcastSystem::Listeners
