/*
 * Validates the box fields and builds a Bullet box from size and scale, while Key lists the fields
 * whose change calls for a new shape. The center is checked here but not built into the shape; it
 * is handed out separately through LocalCenter.
 */
#include "Platform/Physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "Platform/Content/Reflection.h"
#include "Platform/Physics/BulletConvert.h"
#include "Platform/Physics/ShapeLimits.h"

namespace Engine {

Collider::ShapeKey BoxCollider::Key() const {
    return ShapeKey({size.x, size.y, size.z, center.x, center.y, center.z});
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vec3 scale, bool, std::string& problem) {
    if (!Bullet::IsFinite(size) || !Bullet::IsFinite(center) || size.x < 0 || size.y < 0 || size.z < 0) {
        problem = "its size " + size.ToString() + " or center " + center.ToString() +
                  " is not a finite, non-negative box";
        return nullptr;
    }
    // Bullet takes half extents, so a size of 4 at scale 1 becomes 2. A flat side, with size or
    // scale 0, is raised to MinExtent.
    const Vec3 half = Vec3::Max(Vec3::Scale(size, scale) * 0.5f, Vec3::One() * ShapeLimits::MinExtent);
    auto shape = std::make_unique<btBoxShape>(Bullet::ToBt(half));
    // Bullet keeps the margin inside the box; a thin box needs a thinner margin to keep its outer size.
    shape->setMargin(std::min({ShapeLimits::Margin, half.x, half.y, half.z}));
    return shape;
}

VELMORA_REGISTER(BoxCollider) {
    type.Base<Collider>().Field("size", &BoxCollider::size).Field("center", &BoxCollider::center);
}

} // namespace Engine
