#pragma once
#include "Framework/Events/BaseEvent.h"

namespace Velmora::EventBroadcastSystem::Events {

// An event carrying one int.
class IntEvent : public BaseEvent<int> {};

} // namespace Velmora::EventBroadcastSystem::Events
