#include "Platform/Physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "Platform/Content/Reflection.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"

namespace Engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone already (disabling takes it out); this keeps Bullet from pointing at freed memory
    // regardless.
    if (_inWorld)
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
}

Ref<Rigidbody> Collider::AttachedRigidbody() const {
    return Ref<Rigidbody>(_body ? _body : _followedBody);
}

void Collider::HandleEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::HandleDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
}

VELMORA_REGISTER(Collider) {
    type.Base<Component>().Field("isTrigger", &Collider::isTrigger);
}

} // namespace Engine
