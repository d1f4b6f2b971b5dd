#pragma once
// Base of the shapes that take part in physics. A collider is in the physics world while it is enabled and
// its object is active; otherwise rays and contacts pass it by. On an object with a Rigidbody the solid
// colliders move with that body; elsewhere a collider is static and follows its transform before each physics
// step. A trigger collider reports overlaps (OnTriggerBegin/Stay/End) instead of pushing back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Math/Quat.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Objects/ObjectId.h"
#include "Platform/Scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace Engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;

    // The Rigidbody this collider moves with, if any.
    Ref<Rigidbody> AttachedRigidbody() const;
    bool InPhysicsWorld() const { return _inWorld; }

protected:
    // Out of line, like the destructor: the Bullet types it holds are complete only in the .cpp.
    Collider();

    // What the shape was built from; a change (of a field or of the object's scale) rebuilds it before the
    // next physics step.
    struct ShapeKey {
        ShapeKey() = default;
        explicit ShapeKey(std::array<float, 8> values) : numbers(values) {}
        std::array<float, 8> numbers{};
        ObjectId asset;
        size_t counts[2] = {0, 0};
        // Bumped by code that asks for a rebuild from data the other numbers do not show (a mesh's vertices).
        uint64_t revision = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    virtual ShapeKey Key() const = 0;
    // The shape at the object's world scale, `forBody` when it joins a Rigidbody; nullptr with `problem` set
    // when the fields describe no usable shape.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale, bool forBody, std::string& problem) = 0;
    // Offset of the shape from the object's origin, in the object's local space (before scaling).
    virtual Vec3 LocalCenter() const { return {}; }

    void HandleEnable() override;
    void HandleDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    std::unique_ptr<btCollisionShape> _shape;
    // Its own collision object when it does not move with a body (static colliders, triggers).
    std::unique_ptr<btCollisionObject> _object;
    // The body whose shape it is part of; or, for a trigger, the body it follows.
    Rigidbody* _body = nullptr;
    Rigidbody* _followedBody = nullptr;
    // Where it sits in that body's frame when it was built into it.
    Vec3 _bodyOffset;
    Quat _bodyRotation;
    ShapeKey _builtKey;
    Vec3 _builtScale;
    bool _builtForBody = false;
    bool _builtTrigger = false;
    bool _inWorld = false;
    // Its fields describe no shape; retried at each physics step once they change, reported once per change.
    bool _waiting = false;
    bool _reported = false;
    ShapeKey _failedKey;
    Vec3 _failedScale;
    bool _warnedPose = false;
    // The pose its own collision object was last given, to skip unchanged statics.
    Vec3 _syncedPosition;
    Quat _syncedRotation;
};

} // namespace Engine
