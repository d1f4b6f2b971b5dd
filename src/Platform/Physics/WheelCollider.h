#pragma once
// A wheel on a suspension, for a vehicle whose Rigidbody is on this object or a parent. Each physics step it
// casts its suspension ray down the object's -Y from `center`, as long as suspensionDistance + radius; on
// ground the spring and damper push the body up at the contact, the motor and brake act along the wheel's
// forward direction (turned by steerAngle about the object's up) and side friction holds it in its track.
// It has no shape of its own: rays and contacts ignore it.
#include "Platform/Math/Quat.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Physics/Collider.h"

namespace Engine {

class PhysicsWorld;

class WheelCollider final : public Collider {
public:
    float radius = 0.5f;
    // Metres of travel from fully extended to fully compressed.
    float suspensionDistance = 0.3f;
    Vec3 center;
    // Newtons per metre of compression, and newtons per metre per second of compression speed.
    float suspensionSpring = 35000;
    float suspensionDamper = 4500;
    // Grip along and across the wheel, as friction coefficients against the suspension's load.
    float forwardFriction = 1;
    float sidewaysFriction = 1;
    float mass = 20;

    // Set by game code each frame: newton-metres on the axle, and degrees of steering about the object's up.
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;

    bool IsGrounded() const { return _grounded; }
    // Revolutions per minute, positive rolling forwards.
    float Rpm() const { return _rpm; }
    // Where the wheel sits now (the suspension's length along the ray) and how it is turned (steering, spin).
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    // The ground contact of the last step, when grounded.
    Vec3 GroundPoint() const { return _groundPoint; }
    Vec3 GroundNormal() const { return _groundNormal; }

protected:
    ShapeKey Key() const override { return {}; }
    std::unique_ptr<btCollisionShape> BuildShape(Vec3, bool, std::string& problem) override;
    void HandleEnable() override;
    void HandleDisable() override;

private:
    friend class PhysicsWorld;
    // The dynamic body this wheel carries, or nullptr.
    Rigidbody* Chassis() const;
    void ApplyForces(PhysicsWorld& world, float deltaTime);
    void UpdatePose();

    bool _grounded = false;
    float _springLength = 0;
    float _previousCompression = 0;
    float _rpm = 0;
    float _spinDegrees = 0;
    Vec3 _groundPoint, _groundNormal;
    Vec3 _posePosition;
    Quat _poseRotation;
};

} // namespace Engine
