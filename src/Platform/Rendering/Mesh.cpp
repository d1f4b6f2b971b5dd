#include "Platform/Rendering/Mesh.h"

#include "Platform/Content/Reflection.h"

namespace Engine {

VELMORA_REGISTER(Mesh) {
    type.Base<DataAsset>().Field("vertices", &Mesh::vertices).Field("triangles", &Mesh::triangles);
}

} // namespace Engine
