/*
 * Registers the authored fields of Graphic; the tint is runtime state and stays out.
 */
#include "Platform/UI/Graphic.h"

#include "Platform/Content/Reflection.h"

namespace Engine {

VELMORA_REGISTER(Graphic) {
    type.Base<Component>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace Engine
