/*
 * Registers IntEvent with reflection, so its inherited one-int Raise is reachable by name and the
 * asset has a menu entry.
 */
#include "Framework/Events/IntEvent.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::EventBroadcastSystem::Events {

VELMORA_REGISTER(IntEvent) {
    type.Base<Engine::DataAsset>()
        .Method<&IntEvent::Raise>("Raise")
        .AssetMenu("Velmora/Game Events/Int Event", "New Int Event", 1);
}

} // namespace Velmora::EventBroadcastSystem::Events
