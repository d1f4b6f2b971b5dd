#pragma once
// Rebuilds the object's MeshCollider from the mesh the object shows now (a dented copy, say): the collider
// takes the MeshHolder's mesh and builds its shape again before the next physics step.
//   {"type": "MeshColliderRefresher"}
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {

class MeshColliderRefresher : public ScriptComponent {
public:
    // Logs a warning naming the object when it has no MeshCollider or no mesh to build from.
    void Rebuild();
};

} // namespace Engine
