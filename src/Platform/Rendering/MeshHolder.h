#pragma once
// Which mesh an object shows; its MeshRenderer says how.
#include "Platform/Objects/Ref.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Scene/Component.h"

namespace Engine {

class MeshHolder : public Component {
public:
    Ref<Mesh> mesh;
};

} // namespace Engine
