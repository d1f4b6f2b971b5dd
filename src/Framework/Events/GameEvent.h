/*
 * Adds a Raise without arguments to the base event, whose payload form stays visible through the
 * using-declaration.
 */
#pragma once
#include "Framework/Events/BaseEvent.h"
#include "Framework/Events/Void.h"

namespace Velmora::EventBroadcastSystem::Events {

// An event without payload.
class GameEvent : public BaseEvent<Types::Void> {
public:
    using BaseEvent<Types::Void>::Raise;
    void Raise() { Raise(Types::Void{}); }
};

} // namespace Velmora::EventBroadcastSystem::Events
