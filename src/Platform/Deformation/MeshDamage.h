#pragma once
// Dents the object's mesh where it is hit and repairs it on request. On its first frame it gives the object
// a copy of its MeshHolder's mesh, so a dent never reaches the shared asset or other objects. A collision
// whose impulse reaches `minImpulse` pushes the vertices within `radius` of the contact (in the mesh's own
// units) inwards along the contact normal, deepest at the contact and fading to nothing at `radius`, by
// `dentPerImpulse` per newton-second, at most `maxDent` in one hit and `maxTotalDent` from the undamaged
// shape. The collider is left alone; MeshColliderRefresher rebuilds it from the dented mesh.
//   {"type": "MeshDamage", "fields": {"radius": 0.6, "dentPerImpulse": 0.02, "maxDent": 0.15}}
#include <memory>
#include <vector>

#include "Platform/Math/Vec3.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {

class MeshDamage : public ScriptComponent {
public:
    float radius = 0.5f;
    float dentPerImpulse = 0.02f;
    float minImpulse = 1;
    float maxDent = 0.2f;
    float maxTotalDent = 0.4f;

    // Pushes the vertices near `worldPoint` by up to `depth` (world units) along `worldDirection`.
    void Dent(Vec3 worldPoint, Vec3 worldDirection, float depth);
    // Moves every dented vertex back towards its undamaged place by `speed` mesh units per second of this
    // frame's (or physics step's) time; a vertex closer than that arrives.
    void Repair(float speed);
    // Whether any vertex is away from its undamaged place.
    bool IsDamaged() const;
    // The largest distance of a vertex from its undamaged place, in mesh units.
    float LargestDent() const;
    // The object's own copy of the mesh (empty before the first frame or without a MeshHolder mesh).
    const Ref<Mesh>& DamagedMesh() const { return _meshRef; }

protected:
    void OnFirstFrame() override;
    void OnCollisionBegin(const Collision& collision) override;
    void OnDestroy() override;

private:
    float EstimatedImpulse(const Collision& collision) const;
    void Changed();

    std::unique_ptr<Mesh> _mesh;
    Ref<Mesh> _meshRef;
    std::vector<Vec3> _undamaged;
};

} // namespace Engine
