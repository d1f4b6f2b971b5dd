/*
 * Registers the raycaster with reflection; it adds no fields or methods.
 */
#include "Platform/UI/CanvasRaycaster.h"

#include "Platform/Content/Reflection.h"

namespace Engine {

VELMORA_REGISTER(CanvasRaycaster) {
    type.Base<Component>();
}

} // namespace Engine
