#pragma once
#include "Framework/Events/BaseEvent.h"

namespace Velmora::EventBroadcastSystem::Events {

// An event carrying one float.
class FloatEvent : public BaseEvent<float> {};

} // namespace Velmora::EventBroadcastSystem::Events
