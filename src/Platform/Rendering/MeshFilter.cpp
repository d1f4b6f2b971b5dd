/*
 * Exposes the `mesh` field by name to the content reflection system.
 */
#include "Platform/Rendering/MeshFilter.h"

#include "Platform/Content/Reflection.h"

namespace Engine {

VELMORA_REGISTER(MeshFilter) {
    type.Base<Component>().Field("mesh", &MeshFilter::mesh);
}

} // namespace Engine
