/*
 * Passes calls on to the physics world: a ray without a world simply hits nothing, while reading
 * or setting gravity creates the world.
 */
#include "Platform/Physics/Physics.h"

#include "Platform/Physics/PhysicsWorld.h"

namespace Engine {

std::optional<RayHit> Physics::Raycast(const Ray3& ray, float maxDistance) {
    const PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return std::nullopt;
    return world->Raycast(ray, maxDistance);
}

Vec3 Physics::Gravity() {
    return PhysicsWorld::Get().gravity;
}

void Physics::SetGravity(Vec3 gravity) {
    PhysicsWorld::Get().gravity = gravity;
}

} // namespace Engine
