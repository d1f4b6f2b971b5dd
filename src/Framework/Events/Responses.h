#pragma once
// The wired callback lists of the three kinds of event. Targets of a VoidResponse take no argument.
#include "Framework/Events/Void.h"
#include "Platform/Content/ResponseList.h"

namespace Velmora::EventBroadcastSystem::Types {

using VoidResponse = Engine::ResponseList<Void>;
using IntResponse = Engine::ResponseList<int>;
using FloatResponse = Engine::ResponseList<float>;

} // namespace Velmora::EventBroadcastSystem::Types
