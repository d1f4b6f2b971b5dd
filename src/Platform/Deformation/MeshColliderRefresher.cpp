/*
 * Hands the mesh an object currently shows to its collider, on request and not by itself, so
 * whatever changes the mesh has to call Rebuild afterwards.
 */
#include "Platform/Deformation/MeshColliderRefresher.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Rendering/MeshHolder.h"

namespace Engine {

void MeshColliderRefresher::Rebuild() {
    Ref<MeshCollider> collider = GetComponent<MeshCollider>();
    Ref<MeshHolder> holder = GetComponent<MeshHolder>();
    if (!collider || !holder || !holder->mesh) {
        Log::Warning("{}: nothing to rebuild: it needs a MeshCollider and a MeshHolder with a mesh",
                     Describe());
        return;
    }
    // Assigned before the rebuild, because the holder may have switched to another mesh since the
    // last one.
    collider->sharedMesh = holder->mesh;
    collider->Rebuild();
}

VELMORA_REGISTER(MeshColliderRefresher) {
    // Registering the method by name lets content call it.
    type.Base<ScriptComponent>().Method<&MeshColliderRefresher::Rebuild>("Rebuild");
}

} // namespace Engine
