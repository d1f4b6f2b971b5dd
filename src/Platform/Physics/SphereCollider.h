#pragma once
#include "Platform/Physics/Collider.h"

namespace Engine {

// A ball of `radius` (scaled by the object's largest scale) centred at `center` in the object's local space.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    Vec3 center;

protected:
    ShapeKey Key() const override;
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale, bool forBody, std::string& problem) override;
    Vec3 LocalCenter() const override { return center; }
};

} // namespace Engine
