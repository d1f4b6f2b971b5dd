#pragma once
// Lets the canvas on the same object receive pointers. Its enabled flag is the switch: with the raycaster
// disabled (or absent) touches pass through the canvas as if it were not there.
#include "Platform/Scene/Component.h"

namespace Engine {

class CanvasRaycaster final : public Component {};

} // namespace Engine
