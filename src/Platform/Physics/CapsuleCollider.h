#pragma once
#include "Platform/Physics/Collider.h"

namespace Engine {

// A capsule along the local axis `direction` (0 x, 1 y, 2 z): `height` from end to end, caps included, and
// `radius`, centred at `center`. A height under twice the radius makes a ball.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    Vec3 center;

protected:
    ShapeKey Key() const override;
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale, bool forBody, std::string& problem) override;
    Vec3 LocalCenter() const override { return center; }
};

} // namespace Engine
