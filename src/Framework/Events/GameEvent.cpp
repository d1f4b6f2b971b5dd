/*
 * Registers GameEvent with reflection as a data asset that can be raised by name.
 */
#include "Framework/Events/GameEvent.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::EventBroadcastSystem::Events {

VELMORA_REGISTER(GameEvent) {
    // The cast selects the Raise that takes no argument.
    type.Base<Engine::DataAsset>()
        .Method<static_cast<void (GameEvent::*)()>(&GameEvent::Raise)>("Raise")
        .AssetMenu("Velmora/Game Events/Game Event", "New Game Event", 0);
}

} // namespace Velmora::EventBroadcastSystem::Events
