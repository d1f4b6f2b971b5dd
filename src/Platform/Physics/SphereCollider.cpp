/*
 * Builds a Bullet sphere from a radius and the object's scale, refusing values that cannot form
 * one.
 */
#include "Platform/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include "Platform/Content/Reflection.h"
#include "Platform/Physics/BulletConvert.h"
#include "Platform/Physics/ShapeLimits.h"

namespace Engine {

// The scale is not part of this key; BuildShape receives it separately.
Collider::ShapeKey SphereCollider::Key() const {
    return ShapeKey({radius, center.x, center.y, center.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vec3 scale, bool, std::string& problem) {
    // NaN passes the radius < 0 test, so finiteness is checked as well.
    if (!std::isfinite(radius) || radius < 0 || !Bullet::IsFinite(center)) {
        problem = fmt::format("its radius {} or center {} is not a finite, non-negative sphere", radius,
                              center.ToString());
        return nullptr;
    }
    // Radius 0.5 at scale (1, 2, 3) gives 1.5; a zero result is raised to MinExtent.
    const float scaled = radius * std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(scaled, ShapeLimits::MinExtent));
}

VELMORA_REGISTER(SphereCollider) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius).Field("center", &SphereCollider::center);
}

} // namespace Engine
