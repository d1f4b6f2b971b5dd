#pragma once
// Queries of the physics world that game code makes.
#include <limits>
#include <optional>

#include "Platform/Math/Ray3.h"
#include "Platform/Physics/RayHit.h"

namespace Engine {

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Rays reach at most this far, so that an infinite one still has an end Bullet can work with.
    static constexpr float MaxRayDistance = 100000;

    // The nearest collider the ray meets within maxDistance, triggers included
    // (PhysicsWorld::queriesHitTriggers), or nothing. Colliders are where the last physics step left them (or
    // where they joined the world since). A non-finite ray is refused with a warning.
    static std::optional<RayHit> Raycast(const Ray3& ray, float maxDistance = Infinity);
    static std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity) {
        return Raycast(Ray3(origin, direction), maxDistance);
    }

    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
};

} // namespace Engine
