#pragma once
// The nearest hit of a ray cast: where, the surface normal there, how far along the ray, and what was hit.
#include <string>

#include "Platform/Math/Vec3.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Scene/SceneObject.h"

namespace Engine {

struct RayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ref<Collider> collider;
    // The body the collider moves with; empty for static colliders.
    Ref<Rigidbody> rigidbody;

    // The hit object; throws NullReferenceError once the collider is gone.
    SceneObject& sceneObject() const { return collider->sceneObject(); }
    Transform& transform() const { return collider->transform(); }
    const std::string& Tag() const { return collider->Tag(); }
    template <typename T> Ref<T> GetComponent() const { return collider->GetComponent<T>(); }
};

} // namespace Engine
