/*
 * Binds the generic listener to a float payload, pairing the float event asset with the float
 * response list.
 */
#pragma once
#include "Framework/Events/BaseEventListener.h"
#include "Framework/Events/FloatEvent.h"
#include "Framework/Events/Responses.h"

namespace Velmora::EventBroadcastSystem::Listeners {

class FloatEventListener : public BaseEventListener<float, Events::FloatEvent, Types::FloatResponse> {};

} // namespace Velmora::EventBroadcastSystem::Listeners
