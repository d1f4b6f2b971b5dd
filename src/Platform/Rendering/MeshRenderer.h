#pragma once
// Draws the object's MeshHolder mesh with a material; without a material it is drawn unlit magenta and the
// object is named once in the log.
#include "Platform/Objects/Ref.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Scene/Component.h"

namespace Engine {

class MeshRenderer : public Component {
public:
    Ref<Material> material;

    // The material to draw with this frame: the assigned one, else Material::Missing().
    const Material& EffectiveMaterial() const;

private:
    mutable bool _reportedMissing = false;
};

} // namespace Engine
