/*
 * Binds the generic listener to an int payload, pairing the int event asset with the int response
 * list.
 */
#pragma once
#include "Framework/Events/BaseEventListener.h"
#include "Framework/Events/IntEvent.h"
#include "Framework/Events/Responses.h"

namespace Velmora::EventBroadcastSystem::Listeners {

class IntEventListener : public BaseEventListener<int, Events::IntEvent, Types::IntResponse> {};

} // namespace Velmora::EventBroadcastSystem::Listeners
