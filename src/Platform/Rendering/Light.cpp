/*
 * Registers the light's colour, intensity and ambient with reflection, with Component as base
 * type.
 */
#include "Platform/Rendering/Light.h"

#include "Platform/Content/Reflection.h"

namespace Engine {

VELMORA_REGISTER(Light) {
    type.Base<Component>()
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient);
}

} // namespace Engine
