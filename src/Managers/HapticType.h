#pragma once
// The vibration kinds game code asks for: the haptics library's own kinds, one list for both (Selection 0 ..
// None 9), so a kind is handed over as it is.
#include "Platform/Haptics/HapticKind.h"

namespace Velmora::Managers {

using HapticType = Engine::HapticKind;

} // namespace Velmora::Managers
