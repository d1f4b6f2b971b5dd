/*
 * Registers FloatEvent with reflection, giving it a callable Raise and an asset menu entry.
 */
#include "Framework/Events/FloatEvent.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::EventBroadcastSystem::Events {

VELMORA_REGISTER(FloatEvent) {
    // Names DataAsset as base, not the direct parent BaseEvent<float>.
    type.Base<Engine::DataAsset>()
        .Method<&FloatEvent::Raise>("Raise")
        .AssetMenu("Velmora/Game Events/Float Event", "New Float Event", 2);
}

} // namespace Velmora::EventBroadcastSystem::Events
