/*
 * Forwards the game's calls to a Bullet body and holds the settings and pending moves for
 * PhysicsWorld to pick up. Enabling hands the component to the world and disabling takes it out;
 * while there is no body, reads fall back to zero or the transform and pushes are dropped.
 * Velocity and force calls act on the Bullet body at once, but MovePosition and MoveRotation only
 * store a target. Angular velocity is converted between Bullet's radians and the component's
 * degrees at this boundary.
 */
#include "Platform/Physics/Rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "Platform/Content/EnumRegistry.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Physics/BulletConvert.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

using namespace Bullet;

namespace {
// NaN never equals itself, so without the second test a NaN setting would look changed at every
// comparison.
bool SameSetting(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
} // namespace

bool Rigidbody::Applied::operator==(const Applied& other) const {
    return SameSetting(mass, other.mass) && SameSetting(drag, other.drag) &&
           SameSetting(angularDrag, other.angularDrag) && useGravity == other.useGravity &&
           kinematic == other.kinematic && freezeRotation == other.freezeRotation;
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Find rather than Get, so that teardown never creates a physics world just to leave it.
    if (_body)
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveBody(*this);
}

void Rigidbody::HandleEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::HandleDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveBody(*this);
}

bool Rigidbody::CheckFinite(Vec3 value, const char* what) const {
    if (IsFinite(value)) return true;
    Log::Warning("{}: {} ignores the non-finite value {}", Describe(), what, value.ToString());
    return false;
}

Vec3 Rigidbody::Velocity() const {
    return _body ? FromBt(_body->getLinearVelocity()) : Vec3();
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    // The finite check comes last, so calls that would be ignored anyway log no warning.
    if (!_body || kinematic || !CheckFinite(velocity, "SetVelocity")) return;
    _body->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, so it must be woken for the new velocity to show.
    _body->activate();
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    if (!_body) return {};
    // Bullet expects the offset from the centre of mass in world axes, not a point in the body's
    // own space.
    return FromBt(_body->getVelocityInLocalPoint(ToBt(worldPoint) - _body->getCenterOfMassPosition()));
}

Vec3 Rigidbody::AngularVelocity() const {
    return _body ? FromBt(_body->getAngularVelocity()) * Scalar::Rad2Deg : Vec3();
}

void Rigidbody::SetAngularVelocity(Vec3 degreesPerSecond) {
    if (!_body || kinematic || !CheckFinite(degreesPerSecond, "SetAngularVelocity")) return;
    _body->setAngularVelocity(ToBt(degreesPerSecond * Scalar::Deg2Rad));
    _body->activate();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!_body || kinematic || !CheckFinite(force, "AddForce")) return;
    // Bullet multiplies by the inverse mass, so scaling by the mass first cancels it. With mass 2,
    // an Acceleration of 3 is applied as force 6 and gives 3 again.
    const float massFactor =
        (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? 1 / _body->getInvMass() : 1;
    const btVector3 applied = ToBt(force) * massFactor;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        _body->applyCentralForce(applied);
    else
        _body->applyCentralImpulse(applied);
    _body->activate();
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!_body || kinematic || !CheckFinite(torque, "AddTorque")) return;
    btVector3 applied = ToBt(torque);
    // The mass-free kinds change angular velocity directly, whatever the body's inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // The inverse inertia is a diagonal only in the body's own axes, so the torque is turned
        // into them, divided, and turned back. With an inverse of 4, a torque of 2 becomes 0.5,
        // which Bullet multiplies back to 2. An axis with inverse 0 cannot turn and gets 0, which
        // also avoids dividing by zero.
        const btVector3 inverse = _body->getInvInertiaDiagLocal();
        const btMatrix3x3 basis = _body->getWorldTransform().getBasis();
        btVector3 local = applied * basis;
        for (int axis = 0; axis < 3; ++axis)
            local[axis] = inverse[axis] > 0 ? local[axis] / inverse[axis] : 0;
        applied = basis * local;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        _body->applyTorque(applied);
    else
        _body->applyTorqueImpulse(applied);
    _body->activate();
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    if (!_body || kinematic || !CheckFinite(force, "AddForceAtPosition") ||
        !CheckFinite(worldPosition, "AddForceAtPosition"))
        return;
    // The lever arm from the centre of mass: a force (0, 10, 0) at offset (1, 0, 0) also gives a
    // torque of (0, 0, 10).
    const btVector3 offset = ToBt(worldPosition) - _body->getCenterOfMassPosition();
    const float massFactor =
        (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? 1 / _body->getInvMass() : 1;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        _body->applyForce(ToBt(force) * massFactor, offset);
    else
        _body->applyImpulse(ToBt(force) * massFactor, offset);
    _body->activate();
}

void Rigidbody::MovePosition(Vec3 position) {
    // Needs no body, and a later call replaces a target still waiting.
    if (CheckFinite(position, "MovePosition")) _movePosition = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (IsFinite(rotation))
        _moveRotation = rotation.Normalized();
    else
        Log::Warning("{}: MoveRotation ignores the non-finite rotation {}", Describe(), rotation.ToString());
}

Vec3 Rigidbody::Position() const {
    return _body ? FromBt(_body->getWorldTransform().getOrigin()) : transform().Position();
}

Quat Rigidbody::Rotation() const {
    return _body ? FromBt(_body->getWorldTransform().getRotation()) : transform().Rotation();
}

bool Rigidbody::IsSleeping() const {
    return _body && !_body->isActive();
}

void Rigidbody::WakeUp() {
    // The true forces activation, since Bullet's plain activate skips static and kinematic bodies.
    if (_body) _body->activate(true);
}

// These numbers repeat the enumerators' values in the header, so change both together.
VELMORA_ENUM(ForceMode, {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}});

VELMORA_REGISTER(Rigidbody) {
    type.Base<Component>()
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("kinematic", &Rigidbody::kinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
}

} // namespace Engine
