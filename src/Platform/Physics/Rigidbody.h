#pragma once
// Puts its object under physics: a dynamic body moves under gravity, forces and contacts and writes its pose
// back to the transform after each physics step; a kinematic one follows its transform (or MovePosition) and
// pushes dynamic bodies without being pushed. The solid colliders of the same object make up its shape.
// Setting the transform of a dynamic body from game code teleports it. Angular values are in degrees.
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Math/Quat.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace Engine {

class Collider;
class PhysicsWorld;

// How AddForce and AddTorque apply: continuously over the step (Force, Acceleration) or at once (Impulse,
// VelocityChange); the Acceleration and VelocityChange kinds ignore the mass.
enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Kilograms; a dynamic body needs more than 0 (a warning names the object otherwise, and it simulates
    // with 1 kg).
    float mass = 1;
    // Linear and angular slowing per second, 0 for none.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool kinematic = false;
    bool freezeRotation = false;
    // Field changes take effect at the next physics step.

    // Zero while the body is out of the physics world; writes are ignored then, and on kinematic bodies.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    // The velocity of the body at a world point (its own turning included).
    Vec3 GetPointVelocity(Vec3 worldPoint) const;
    // Degrees per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 degreesPerSecond);
    // Applied at the next physics step; non-finite values are refused with a warning.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    // Moves the body to this pose in the next physics step: a kinematic body sweeps there (pushing what it
    // meets), a dynamic one is placed there.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    // The simulated pose (the transform's while out of the world).
    Vec3 Position() const;
    Quat Rotation() const;
    bool IsSleeping() const;
    void WakeUp();
    bool InPhysicsWorld() const { return _body != nullptr; }

protected:
    void HandleEnable() override;
    void HandleDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class WheelCollider;
    bool CheckFinite(Vec3 value, const char* what) const;

    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    // The colliders in the compound, in child order.
    std::vector<Collider*> _attached;
    std::optional<Vec3> _movePosition;
    std::optional<Quat> _moveRotation;
    // The settings the body was last built with.
    struct Applied {
        float mass = -1, drag = -1, angularDrag = -1;
        bool useGravity = false, kinematic = false, freezeRotation = false;
        // NaN settings count as equal, so a bad mass is applied (and warned about) once, not every step.
        bool operator==(const Applied& other) const;
    } _applied;
    // The transform pose after the last write-back; a different one next step means game code moved it.
    Vec3 _syncedPosition;
    Quat _syncedRotation;
    int _wheelCount = 0;
    bool _warnedPose = false;
    bool _warnedMass = false;
};

} // namespace Engine
