/*
 * Simulates a raycast wheel that pushes on a vehicle's rigid body. Enabling joins the physics
 * world with the spring fully extended. ApplyForces turns one ray hit into spring load, then into
 * drive and side grip bounded by that load, and pushes the chassis once at the contact. The spring
 * length and spin it leaves behind feed UpdatePose, whose cached result GetWorldPose hands out, so
 * the pose is current only when UpdatePose runs after the forces.
 */
#include "Platform/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Physics/BulletConvert.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

namespace {
// About 9.55, so 10 rad/s reads as roughly 95.5 rpm.
constexpr float RpmPerRadianPerSecond = 60.0f / (2.0f * Scalar::Pi);
// The limit must not be negative, because std::clamp needs its low bound at or below its high one.
float Clamp(float value, float limit) {
    return std::clamp(value, -limit, limit);
}

// 1 / (1/m + (r x n) . I^-1 (r x n)): the mass an impulse along `direction` at `point` meets.
float EffectiveMass(const btRigidBody& body, Vec3 point, Vec3 direction) {
    const btVector3 offset = Bullet::ToBt(point) - body.getCenterOfMassPosition();
    const btVector3 turn = offset.cross(Bullet::ToBt(direction));
    // A push through the centre of mass has no turn term and meets the plain mass; off centre the
    // body also rotates, so it feels lighter.
    const float inverse = body.getInvMass() + turn.dot(body.getInvInertiaTensorWorld() * turn);
    // A body with no inverse mass or inertia cannot be moved; 0 makes the forces derived from it
    // vanish instead of dividing by zero.
    return inverse > 0 ? 1 / inverse : 0;
}
} // namespace

std::unique_ptr<btCollisionShape> WheelCollider::BuildShape(Vec3, bool, std::string& problem) {
    problem = "a wheel has no shape of its own";
    return nullptr;
}

// The pose is computed before the first step, so GetWorldPose already has an answer.
void WheelCollider::HandleEnable() {
    _springLength = suspensionDistance;
    UpdatePose();
    PhysicsWorld::Get().AddWheel(*this);
}

// Find may give null, in which case there is no list to leave.
void WheelCollider::HandleDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveWheel(*this);
}

// Looked up afresh at each call; a kinematic body, or one outside the physics world, counts as no
// chassis.
Rigidbody* WheelCollider::Chassis() const {
    Rigidbody* body = GetComponentInParent<Rigidbody>().TryGet();
    return body && body->InPhysicsWorld() && !body->kinematic ? body : nullptr;
}

// Without a chassis no ray is cast, and the wheel takes the same path as one in the air.
void WheelCollider::ApplyForces(PhysicsWorld& world, float deltaTime) {
    _grounded = false;
    Rigidbody* chassis = Chassis();
    const Transform& own = transform();
    const Vec3 up = own.Up();
    const std::optional<RayHit> hit = chassis
                                          ? world.Raycast(Ray3(own.TransformPoint(center), -up),
                                                          suspensionDistance + radius, chassis->_body.get())
                                          : std::nullopt;
    // Returning on a zero step also protects the divisions by deltaTime further down.
    if (!hit || deltaTime <= 0) {
        // In the air the wheel spins freely: the motor speeds it up, the brake stops it.
        _springLength = suspensionDistance;
        // Landing then measures its compression speed from a fully extended spring.
        _previousCompression = 0;
        // Solid disc, m r² / 2: 20 kg at 0.5 m gives 2.5. The floor keeps a massless wheel from
        // dividing by zero.
        const float inertia = std::max(0.5f * mass * radius * radius, 1e-3f);
        float spin = _rpm / RpmPerRadianPerSecond + motorTorque / inertia * deltaTime;
        const float braking = brakeTorque / inertia * deltaTime;
        // A brake stronger than the remaining spin ends at exactly 0, as subtracting it would turn
        // the wheel backwards.
        spin = std::fabs(spin) <= braking ? 0 : spin - std::copysign(braking, spin);
        _rpm = spin * RpmPerRadianPerSecond;
        return;
    }
    _grounded = true;
    _groundPoint = hit->point;
    _groundNormal = hit->normal;
    // With radius 0.5 and travel 0.3, a hit at 0.7 leaves a 0.2 spring, compressed by 0.1; at
    // 35000 N/m that carries 3500 N before damping.
    _springLength = std::max(hit->distance - radius, 0.0f);
    const float compression = suspensionDistance - _springLength;
    const float compressionSpeed = (compression - _previousCompression) / deltaTime;
    _previousCompression = compression;
    // On a fast rebound the damper term outweighs the spring; the floor at 0 stops the wheel from
    // pulling the body down.
    const float load = std::max(0.0f, suspensionSpring * compression + suspensionDamper * compressionSpeed);

    // Flattened onto the ground, so that on a slope the drive acts along the surface and not into
    // it.
    Vec3 forward =
        Vec3::ProjectOnPlane(Quat::AngleAxis(steerAngle, up) * own.Forward(), hit->normal).Normalized();
    const Vec3 side = Vec3::Cross(hit->normal, forward).Normalized();
    const Vec3 velocity = chassis->GetPointVelocity(hit->point);
    const float along = Vec3::Dot(velocity, forward), across = Vec3::Dot(velocity, side);
    // What it takes to stop the sliding at the contact within the step: the body's mass as felt at that point
    // along that direction (turning included), shared among the wheels that push at the same time.
    const float wheels = static_cast<float>(std::max(chassis->_wheelCount, 1));
    const float alongMass = EffectiveMass(*chassis->_body, hit->point, forward) / wheels;
    const float acrossMass = EffectiveMass(*chassis->_body, hit->point, side) / wheels;
    float drive = motorTorque / radius;
    // Braking is capped at the force that would use up the forward speed within this step, so it
    // cannot by itself throw the vehicle into reverse.
    if (brakeTorque > 0)
        drive -=
            std::copysign(std::min(brakeTorque / radius, std::fabs(along) * alongMass / deltaTime), along);
    drive = Clamp(drive, forwardFriction * load);
    // Opposes the sideways slip; past sidewaysFriction times the load the force stops growing and
    // the wheel slides.
    const float grip = Clamp(-across * acrossMass / deltaTime, sidewaysFriction * load);
    chassis->AddForceAtPosition(up * load + forward * drive + side * grip, hit->point);
    // On the ground the spin follows the chassis speed, as in rolling without slip: 5 m/s on a 0.5
    // m radius is 10 rad/s.
    _rpm = along / radius * RpmPerRadianPerSecond;
    // Wrapped to within one turn, so the angle keeps its precision over a long drive.
    _spinDegrees =
        std::fmod(_spinDegrees + _rpm / RpmPerRadianPerSecond * Scalar::Rad2Deg * deltaTime, 360.0f);
}

void WheelCollider::UpdatePose() {
    const Transform& own = transform();
    _posePosition = own.TransformPoint(center) - own.Up() * _springLength;
    _poseRotation = own.Rotation() * Quat::Euler(_spinDegrees, steerAngle, 0);
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    position = _posePosition;
    rotation = _poseRotation;
}

VELMORA_REGISTER(WheelCollider) {
    type.Base<Collider>()
        .Field("radius", &WheelCollider::radius)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("center", &WheelCollider::center)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("suspensionDamper", &WheelCollider::suspensionDamper)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .Field("mass", &WheelCollider::mass)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle);
}

} // namespace Engine
