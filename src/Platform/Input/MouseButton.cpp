/*
 * Registers the mouse button names with the numbers MouseButton gives them.
 */
#include "Platform/Input/MouseButton.h"

#include "Platform/Content/EnumRegistry.h"

namespace Engine {

VELMORA_ENUM(MouseButton, {{"Left", 0}, {"Right", 1}, {"Middle", 2}});

} // namespace Engine
