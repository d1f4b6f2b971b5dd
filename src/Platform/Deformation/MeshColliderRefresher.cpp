/*
 * Hands the mesh shown by the object's MeshFilter to its MeshCollider and rebuilds the collider,
 * and registers this as a method that content can call by name.
 */
#include "Platform/Deformation/MeshColliderRefresher.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Rendering/MeshFilter.h"

namespace Engine {

void MeshColliderRefresher::Rebuild() {
    Ref<MeshCollider> collider = GetComponent<MeshCollider>();
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!collider || !filter || !filter->mesh) {
        Log::Warning("{}: nothing to rebuild: it needs a MeshCollider and a MeshFilter with a mesh",
                     Describe());
        return;
    }
    // Assigned before the rebuild, so that the new shape comes from the mesh shown now, such as
    // the copy MeshDamage put in the filter.
    collider->sharedMesh = filter->mesh;
    collider->Rebuild();
}

VELMORA_REGISTER(MeshColliderRefresher) {
    type.Base<ScriptComponent>().Method("Rebuild", &MeshColliderRefresher::Rebuild);
}

} // namespace Engine
