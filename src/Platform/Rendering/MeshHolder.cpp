/*
 * Registers the `mesh` reference under its name for reflection.
 */
#include "Platform/Rendering/MeshHolder.h"

#include "Platform/Content/Reflection.h"

namespace Engine {

VELMORA_REGISTER(MeshHolder) {
    type.Base<Component>().Field("mesh", &MeshHolder::mesh);
}

} // namespace Engine
