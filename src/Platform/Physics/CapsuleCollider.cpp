/*
 * Turns a radius, an end-to-end height and an axis into one of Bullet's capsule shapes, or returns
 * null with the reason in problem. The center is validated but not built into the shape;
 * LocalCenter supplies it.
 */
#include "Platform/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include "Platform/Content/Reflection.h"
#include "Platform/Physics/BulletConvert.h"
#include "Platform/Physics/ShapeLimits.h"

namespace Engine {

Collider::ShapeKey CapsuleCollider::Key() const {
    return ShapeKey({radius, height, static_cast<float>(direction), center.x, center.y, center.z});
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vec3 scale, bool, std::string& problem) {
    if (!std::isfinite(radius) || !std::isfinite(height) || radius < 0 || height < 0 ||
        !Bullet::IsFinite(center)) {
        problem = fmt::format("its radius {}, height {} or center {} is not a finite, non-negative capsule",
                              radius, height, center.ToString());
        return nullptr;
    }
    // Has to come before the lines below, which use direction as an index into scale.
    if (direction < 0 || direction > 2) {
        problem = fmt::format("its direction {} is not an axis (0 x, 1 y, 2 z)", direction);
        return nullptr;
    }
    // The two axes across the capsule: direction 1 gives 2 and 0.
    const int across1 = (direction + 1) % 3, across2 = (direction + 2) % 3;
    // A capsule's cross-section stays round, so the larger of the two scales wins: radius 0.5
    // along y with scale (1, 1, 3) gives 1.5.
    const float r = std::max(radius * std::max(scale[across1], scale[across2]), ShapeLimits::MinExtent);
    // Bullet wants the length between the cap centres, not the full height. With r 0.5, a scaled
    // height of 2 leaves 1, while 0.8 would leave -0.2 and is clamped to 0, a ball.
    const float cylinder = std::max(height * scale[direction] - 2 * r, 0.0f);
    switch (direction) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

VELMORA_REGISTER(CapsuleCollider) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction)
        .Field("center", &CapsuleCollider::center);
}

} // namespace Engine
