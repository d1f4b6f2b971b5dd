#pragma once
// What OnCollisionBegin receives: the other party of a new contact and where it touches, seen from the
// receiver.
#include "Platform/Math/Vec3.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Scene/SceneObject.h"

namespace Engine {

struct Collision {
    // The other collider and the body it moves with (empty when it is static).
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    // A contact point in world space, and the contact normal there pointing from the other party to the
    // receiver.
    Vec3 point;
    Vec3 normal;
    // The impulse the step's contact resolution applied to the receiver (N·s).
    Vec3 impulse;
    // The other party's velocity minus the receiver's, after the step.
    Vec3 relativeVelocity;

    SceneObject& sceneObject() const { return collider->sceneObject(); }
    Transform& transform() const { return collider->transform(); }
};

} // namespace Engine
