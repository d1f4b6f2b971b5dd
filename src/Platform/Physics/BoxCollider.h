#pragma once
#include "Platform/Physics/Collider.h"

namespace Engine {

// A box of `size` (before the object's scale) centred at `center` in the object's local space.
class BoxCollider final : public Collider {
public:
    Vec3 size = Vec3::One();
    Vec3 center;

protected:
    ShapeKey Key() const override;
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale, bool forBody, std::string& problem) override;
    Vec3 LocalCenter() const override { return center; }
};

} // namespace Engine
