/*
 * Binds the generic listener to the empty payload, pairing the event without data with responses
 * that take no argument.
 */
#pragma once
#include "Framework/Events/BaseEventListener.h"
#include "Framework/Events/GameEvent.h"
#include "Framework/Events/Responses.h"
#include "Framework/Events/Void.h"

namespace Velmora::EventBroadcastSystem::Listeners {

class GameEventListener : public BaseEventListener<Types::Void, Events::GameEvent, Types::VoidResponse> {};

} // namespace Velmora::EventBroadcastSystem::Listeners
