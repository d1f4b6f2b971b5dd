/*
 * Registers the `material` field and settles which material a mesh is drawn with, falling back to
 * the shared missing one and logging that once per component.
 */
#include "Platform/Rendering/MeshRenderer.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"

namespace Engine {

VELMORA_REGISTER(MeshRenderer) {
    type.Base<Component>().Field("material", &MeshRenderer::material);
}

const Material& MeshRenderer::EffectiveMaterial() const {
    if (const Material* assigned = material.TryGet()) return *assigned;
    if (!_reportedMissing) {
        _reportedMissing = true;
        Log::Error("{} has no material; drawing it magenta", Describe());
    }
    return Material::Missing();
}

} // namespace Engine
