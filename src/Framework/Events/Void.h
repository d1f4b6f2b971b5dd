#pragma once

namespace Velmora::EventBroadcastSystem::Types {

// The payload of events that carry nothing; its one value holds no information.
struct Void {};

} // namespace Velmora::EventBroadcastSystem::Types
