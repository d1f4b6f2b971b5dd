#pragma once
// The Bullet world behind the physics components: an engine service stepped in the physics phase of the
// frame. It is added to the running world by the first collider or rigidbody that becomes active (or by
// Get()). Each step: shapes and body settings catch up with field changes, static and kinematic bodies follow
// their transforms, wheels push on their bodies, Bullet steps, dynamic bodies write their poses back, and
// contacts are compared with the last step's and sent.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Math/Ray3.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Physics/ContactTracker.h"
#include "Platform/Physics/RayHit.h"
#include "Platform/Runtime/EngineService.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace Engine {

class Collider;
class Rigidbody;
class WheelCollider;

class PhysicsWorld final : public EngineService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of the current world, added to it if it has none yet.
    static PhysicsWorld& Get();
    // nullptr while nothing physical has been made in the current world.
    static PhysicsWorld* Find() { return _current; }

    Vec3 gravity{0, -9.81f, 0};
    // Whether ray casts hit trigger colliders.
    bool queriesHitTriggers = true;

    // The nearest hit within maxDistance, ignoring `ignore` (a body's own collision object) when given.
    std::optional<RayHit> Raycast(const Ray3& ray, float maxDistance,
                                  const btCollisionObject* ignore = nullptr) const;
    void PhysicsStep(float fixedDeltaTime) override;

    // Bullet itself, for benchmarks that compare against it.
    btDiscreteDynamicsWorld& BulletWorld() { return *_world; }
    size_t ColliderCount() const { return _colliders.size(); }

    // Called by the components as they join and leave the world.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);

private:
    bool BuildShape(Collider& collider, std::string& problem);
    bool TryAdd(Collider& collider, std::string& problem);
    void Wait(Collider& collider);
    void RetryWaiting();
    Rigidbody* BodyOn(const Collider& collider) const;
    void AddStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    void Regroup(Collider& collider);
    void RebuildBody(Rigidbody& body);
    void ApplySettings(Rigidbody& body);
    void RefreshShapes();
    void SyncStandalone(Collider& collider);
    void SyncBodyFromTransform(Rigidbody& body);
    void WriteBack(Rigidbody& body);
    void RejoinSubtree(Rigidbody& body);
    std::vector<Rigidbody*> _rebuild;

    static PhysicsWorld* _current;

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    Vec3 _appliedGravity;

    std::vector<Collider*> _colliders;
    std::vector<Collider*> _waiting;
    std::vector<Rigidbody*> _bodies;
    std::vector<WheelCollider*> _wheels;
    std::vector<Collider*> _scratch;
    ContactTracker _contacts;
};

} // namespace Engine
