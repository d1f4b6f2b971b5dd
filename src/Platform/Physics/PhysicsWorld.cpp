/*
 * Runs the Bullet world behind the engine's colliders, bodies and wheels, and answers ray casts
 * against it. A step first rebuilds what changed, then carries settings and transforms into
 * Bullet, lets the wheels add their forces, simulates, writes moved bodies back to their
 * transforms and sends the contact callbacks last. A solid collider on or below a body becomes
 * part of that body's shape; triggers and colliders without a body get a collision object of their
 * own. A collider whose shape cannot be built waits and is tried again at a later step. The lists
 * and Bullet's user pointers are raw, so whatever was added has to be removed before it is
 * destroyed.
 */
#include "Platform/Physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "Platform/Log/Log.h"
#include "Platform/Physics/BulletConvert.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/WheelCollider.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

using namespace Bullet;

// Set by the constructor, so that Get answers without asking the World for the service.
PhysicsWorld* PhysicsWorld::_current = nullptr;

namespace {

// The closest hit, skipping one collision object (a wheel's own body) and, when asked, triggers; it also
// keeps the compound child that was hit, which names the collider of a body.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const btVector3& from, const btVector3& to, bool hitTriggers, const btCollisionObject* ignore)
        : ClosestRayResultCallback(from, to), _hitTriggers(hitTriggers), _ignore(ignore) {}

    // Runs before the exact shape test. The flag asked for here is the one AddStandalone puts on
    // triggers; the base class then applies the group and mask filter.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == _ignore) return false;
        if (!_hitTriggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Bullet reports a hit only when it is nearer than the last one, so the index left at the
        // end belongs to the closest hit. A shape without parts reports no shape info and leaves
        // -1, which ColliderOf takes as the first collider.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int childIndex = -1;

private:
    bool _hitTriggers;
    const btCollisionObject* _ignore;
};

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The collider's place in the body's frame, composed from the local transforms between them, so that it reads
// the same every step while nothing between them moves.
void RelativePose(const Collider& collider, const Vec3 center, const Rigidbody& body, Vec3& offset,
                  Quat& rotation) {
    Vec3 point = center;
    rotation = Quat::Identity();
    // Climbs from the collider up to, but not including, the body's object, each parent's rotation
    // going on the left because it applies last. For a collider on the body's own object the loop
    // does not run, and the rotation stays identity.
    for (const Transform* t = &collider.transform(); t && &t->sceneObject() != &body.sceneObject();
         t = t->Parent()) {
        point = t->LocalRotation() * Vec3::Scale(point, t->LocalScale()) + t->LocalPosition();
        rotation = t->LocalRotation() * rotation;
    }
    // Bullet's body pose has no scale, so the body's own is worked into the offset: a child at
    // local (1, 0, 0) under a body scaled by 2 ends up at (2, 0, 0).
    offset = Vec3::Scale(point, Abs(body.transform().LossyScale()));
}

// How far along the ray it stays inside the box, or a negative value when it misses it.
float ExitDistance(Vec3 origin, Vec3 direction, Vec3 boxMin, Vec3 boxMax) {
    // Narrows the stretch [enter, exit] axis by axis, measured in lengths of the direction. From x
    // = -5 along +x, a box from -1 to 1 gives 4 to 6, so 6 is returned. A start inside keeps enter
    // at 0, and a box behind the start gives an exit below 0 and so a miss.
    float enter = 0, exit = Physics::MaxRayDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces never crosses them, and dividing would give infinities
        // or NaN; it misses unless it starts between them.
        if (direction[axis] == 0) {
            if (origin[axis] < boxMin[axis] || origin[axis] > boxMax[axis]) return -1;
            continue;
        }
        float t0 = (boxMin[axis] - origin[axis]) / direction[axis];
        float t1 = (boxMax[axis] - origin[axis]) / direction[axis];
        // Against a negative direction the far face comes out first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return -1;
    }
    return exit;
}

// Bullet gives an object its broadphase handle when it is added and clears it on removal.
bool InBulletWorld(const btCollisionObject& object) {
    return object.getBroadphaseHandle() != nullptr;
}

// Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, and it writes every entry
// when it builds them: 4 MB resident in a world whose scenes touch a few dozen pairs. A pool that runs out
// falls back to the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

// The Bullet world keeps raw pointers to the other four objects, so they have to exist before it
// and outlive it.
PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get())) {
    _appliedGravity = gravity;
    _world->setGravity(ToBt(gravity));
    // Static colliders only move when their transform did, and then their bounds are updated on the spot.
    _world->setForceUpdateAllAabbs(false);
    _colliders.reserve(256);
    _bodies.reserve(128);
    _scratch.reserve(64);
    _current = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first (the world destroys objects before services); whatever is left lets go
    // of Bullet here so that nothing points into a freed world.
    while (!_bodies.empty())
        RemoveBody(*_bodies.back());
    // Removing a body can turn its colliders into standalone ones in this same list, so they are
    // cleared only once no body is left.
    while (!_colliders.empty())
        RemoveCollider(*_colliders.back());
    for (WheelCollider* wheel : _wheels)
        wheel->_inWorld = false;
    // A world made later may have taken the place already; then it keeps it.
    if (_current == this) _current = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (_current) return *_current;
    return World::Current().AddService<PhysicsWorld>();
}

// ---- queries
// --------------------------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::Raycast(const Ray3& ray, float maxDistance,
                                            const btCollisionObject* ignore) const {
    // An infinite maxDistance is allowed, being the default, and is cut down below; only NaN is
    // refused.
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || std::isnan(maxDistance)) {
        Log::Warning("A ray cast from {} towards {} was refused: it is not finite", ray.origin.ToString(),
                     ray.direction.ToString());
        return std::nullopt;
    }
    if (maxDistance <= 0 || ray.direction.SqrLength() == 0) return std::nullopt;
    // The ray ends where it leaves everything there is, so that long rays keep their precision.
    btVector3 worldMin, worldMax;
    _broadphase->getBroadphaseAabb(worldMin, worldMax);
    const float exit = ExitDistance(ray.origin, ray.direction, FromBt(worldMin), FromBt(worldMax));
    if (exit < 0) return std::nullopt;
    // The extra centimetre keeps a surface lying right on the edge of the bounds from being lost
    // to rounding. An endless ray that leaves the bounds at 6 is cast with length 6.01.
    const float length = std::min({maxDistance, exit + 0.01f, Physics::MaxRayDistance});
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
    ClosestHit hit(from, to, queriesHitTriggers, ignore);
    _world->rayTest(from, to, hit);
    if (!hit.hasHit()) return std::nullopt;
    Collider* collider = ContactTracker::ColliderOf(hit.m_collisionObject, hit.childIndex);
    if (!collider) return std::nullopt;
    RayHit result;
    result.point = FromBt(hit.m_hitPointWorld);
    result.normal = FromBt(hit.m_hitNormalWorld).Normalized();
    // The fraction is relative to the shortened ray: 0.5 of 6.01 is 3.005.
    result.distance = hit.m_closestHitFraction * length;
    result.collider = Ref<Collider>(collider);
    result.rigidbody = collider->AttachedRigidbody();
    return result;
}

// ---- the step
// -------------------------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float fixedDeltaTime) {
    // Shapes come first, so that the inertia, the poses and the simulation below all work with the
    // current ones.
    RefreshShapes();
    for (Rigidbody* body : _bodies) {
        // Scripts write these fields directly, so changes are found by comparing with the values
        // last applied. ApplySettings takes the body out of Bullet and puts it back, which is why
        // only bodies that differ go through it.
        const Rigidbody::Applied wanted{body->mass,       body->drag,        body->angularDrag,
                                        body->useGravity, body->kinematic, body->freezeRotation};
        if (!(wanted == body->_applied)) ApplySettings(*body);
    }
    if (!(gravity == _appliedGravity)) {
        _appliedGravity = gravity;
        _world->setGravity(ToBt(gravity));
        // Bullet hands new world gravity only to active bodies, so the sleeping ones are given it
        // here and woken to feel it.
        for (Rigidbody* body : _bodies)
            if (body->useGravity && !body->kinematic) {
                body->_body->setGravity(ToBt(gravity));
                body->_body->activate();
            }
    }
    // Bodies first: a MovePosition moves the transform that the body's triggers follow.
    for (Rigidbody* body : _bodies)
        SyncBodyFromTransform(*body);
    // Solid colliders of a body move with its shape; only those with a collision object of their
    // own are placed here.
    for (Collider* collider : _colliders)
        if (!collider->_body) SyncStandalone(*collider);
    // Counted afresh in full before the first wheel applies its forces, so that the number does
    // not depend on the wheels' order.
    for (Rigidbody* body : _bodies)
        body->_wheelCount = 0;
    for (WheelCollider* wheel : _wheels)
        if (Rigidbody* chassis = wheel->Chassis()) ++chassis->_wheelCount;
    for (WheelCollider* wheel : _wheels)
        wheel->ApplyForces(*this, fixedDeltaTime);

    // With a limit of 0 sub-steps Bullet simulates exactly the time given in one go, without
    // keeping a remainder or interpolating: 0.02 s passed in is 0.02 s simulated.
    _world->stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);

    // Kinematic bodies take their pose from the transform, and sleeping ones have not moved.
    for (Rigidbody* body : _bodies)
        if (!body->kinematic && body->_body->isActive()) WriteBack(*body);
    // Triggers on moving bodies follow them at once, so that rays after the step find them where they are.
    for (Collider* collider : _colliders)
        if (collider->_followedBody && !collider->_followedBody->kinematic) SyncStandalone(*collider);
    for (WheelCollider* wheel : _wheels)
        wheel->UpdatePose();
    // Callbacks may add or remove bodies, colliders and wheels, which would upset the loops above,
    // so they run after the last of them.
    _contacts.Gather(*_dispatcher);
    _contacts.Send();
}

// Brings the built shapes up to date with the colliders' key, trigger flag and scale. The changed
// ones are collected first, because RemoveCollider and AddCollider both reorder _colliders.
// _scratch is free again by the time RetryWaiting fills it.
void PhysicsWorld::RefreshShapes() {
    _scratch.clear();
    for (Collider* collider : _colliders)
        if (!(collider->Key() == collider->_builtKey) || collider->isTrigger != collider->_builtTrigger ||
            !(collider->transform().LossyScale() == collider->_builtScale))
            _scratch.push_back(collider);
    for (Collider* collider : _scratch) {
        RemoveCollider(*collider);
        AddCollider(*collider);
    }
    // A collider that failed to build just above is already waiting, so its error is reported in
    // this same step.
    RetryWaiting();
    // A collider on a child of a body that moved against the body reshapes it.
    _rebuild.clear();
    for (Collider* collider : _colliders) {
        if (!collider->_body || &collider->sceneObject() == &collider->_body->sceneObject()) continue;
        Vec3 offset;
        Quat rotation;
        RelativePose(*collider, collider->LocalCenter(), *collider->_body, offset, rotation);
        // RebuildBody stores the new offset and rotation, so one move costs one rebuild; a body
        // with several moved colliders is listed once.
        if (!(offset == collider->_bodyOffset) || !(rotation == collider->_bodyRotation))
            if (std::find(_rebuild.begin(), _rebuild.end(), collider->_body) == _rebuild.end())
                _rebuild.push_back(collider->_body);
    }
    for (Rigidbody* body : _rebuild)
        RebuildBody(*body);
}

void PhysicsWorld::SyncStandalone(Collider& collider) {
    const Transform& transform = collider.transform();
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();
    // Most calls should end here. The exact comparison is enough, because the stored values are
    // what the transform returned last time.
    if (position == collider._syncedPosition && rotation == collider._syncedRotation) return;
    // A pose with NaN never equals the stored one, so it gets here every step; the flag limits the
    // warning to one until the transform is finite again.
    if (!IsFinite(position) || !IsFinite(rotation)) {
        if (!collider._warnedPose)
            Log::Warning("{}: its transform is not finite (position {}); physics keeps its last pose",
                         collider.Describe(), position.ToString());
        collider._warnedPose = true;
        return;
    }
    collider._warnedPose = false;
    collider._syncedPosition = position;
    collider._syncedRotation = rotation;
    // The object sits at the collider's centre, not at the transform's origin: centre (0, 1, 0) at
    // scale 2 without rotation lies 2 above it.
    const Vec3 offset = rotation * Vec3::Scale(collider.LocalCenter(), collider._builtScale);
    collider._object->setWorldTransform(ToBt(position + offset, rotation));
    // Automatic bounds updates are switched off for resting objects, so without this queries would
    // look in the old place. When called from AddStandalone the object is not in Bullet yet and
    // gets its bounds on being added.
    if (InBulletWorld(*collider._object)) _world->updateSingleAabb(collider._object.get());
}

void PhysicsWorld::SyncBodyFromTransform(Rigidbody& body) {
    btRigidBody& bullet = *body._body;
    Transform& transform = body.transform();
    // A requested move goes through the transform first and is then picked up below like any other
    // change. If only one half was asked for, the other keeps the transform's current value.
    if (body._movePosition || body._moveRotation) {
        const Vec3 position = body._movePosition.value_or(transform.Position());
        const Quat rotation = body._moveRotation.value_or(transform.Rotation());
        body._movePosition.reset();
        body._moveRotation.reset();
        transform.SetPositionAndRotation(position, rotation);
    }
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();
    // After WriteBack the stored pose equals the transform's, so only a move from outside the
    // simulation gets past this line.
    if (position == body._syncedPosition && rotation == body._syncedRotation) return;
    if (!IsFinite(position) || !IsFinite(rotation)) {
        if (!body._warnedPose)
            Log::Warning("{}: its transform is not finite (position {}); physics keeps its last pose",
                         body.Describe(), position.ToString());
        body._warnedPose = true;
        return;
    }
    body._warnedPose = false;
    body._syncedPosition = position;
    body._syncedRotation = rotation;
    // A kinematic body sweeps to the new pose (Bullet derives its velocity from the move); a dynamic one is
    // placed there.
    bullet.setWorldTransform(ToBt(position, rotation));
    // For a kinematic body the interpolation pose stays behind as the start of the move: 0.1 m in
    // a 0.02 s step reads as 5 m/s. A dynamic body has both poses set, keeps the velocity it had,
    // and is woken because a sleeping one would hang at its new place.
    if (!body.kinematic) {
        bullet.setInterpolationWorldTransform(bullet.getWorldTransform());
        bullet.activate(true);
    }
    if (InBulletWorld(bullet)) _world->updateSingleAabb(&bullet);
}

void PhysicsWorld::WriteBack(Rigidbody& body) {
    btRigidBody& bullet = *body._body;
    const Vec3 position = FromBt(bullet.getWorldTransform().getOrigin());
    const Quat rotation = FromBt(bullet.getWorldTransform().getRotation());
    // The velocities are checked too, since a bad one would spoil the pose in the next step. The
    // transform is left alone and still holds the last good pose.
    if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(FromBt(bullet.getLinearVelocity())) ||
        !IsFinite(FromBt(bullet.getAngularVelocity()))) {
        Log::Warning("{}: its simulation became non-finite; it is put back at {} and stopped",
                     body.Describe(), body._syncedPosition.ToString());
        bullet.setWorldTransform(ToBt(body._syncedPosition, body._syncedRotation));
        bullet.setInterpolationWorldTransform(bullet.getWorldTransform());
        bullet.setLinearVelocity(btVector3(0, 0, 0));
        bullet.setAngularVelocity(btVector3(0, 0, 0));
        bullet.clearForces();
        return;
    }
    Transform& transform = body.transform();
    transform.SetPositionAndRotation(position, rotation);
    // Reads back what the transform returns instead of keeping the simulated values: under a
    // parent the round trip through local space can round them, and the next sync would take the
    // difference for a move and place the body again.
    body._syncedPosition = transform.Position();
    body._syncedRotation = transform.Rotation();
}

// ---- colliders
// ------------------------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::BodyOn(const Collider& collider) const {
    // The nearest body wins, starting with the collider's own object. A Rigidbody without a Bullet
    // body is passed over, which lets colliders find one further up while RemoveBody is taking
    // theirs away.
    for (const SceneObject* object = &collider.sceneObject(); object; object = object->Parent()) {
        Rigidbody* body = object->GetComponent<Rigidbody>().TryGet();
        if (body && body->_body) return body;
    }
    return nullptr;
}

// Changes nothing on the collider when it fails, and leaves the reason in problem. The shape gets
// the scale without its signs, but the signed one is recorded, because RefreshShapes compares it
// with LossyScale.
bool PhysicsWorld::BuildShape(Collider& collider, std::string& problem) {
    const Vec3 scale = collider.transform().LossyScale();
    const bool forBody = BodyOn(collider) != nullptr;
    std::unique_ptr<btCollisionShape> shape;
    if (!IsFinite(scale))
        problem = "its scale " + scale.ToString() + " is not finite";
    else
        shape = collider.BuildShape(Abs(scale), forBody, problem);
    if (!shape) return false;
    collider._shape = std::move(shape);
    collider._builtKey = collider.Key();
    collider._builtScale = scale;
    collider._builtTrigger = collider.isTrigger;
    collider._builtForBody = forBody;
    return true;
}

// The reason for a failure is dropped here; RetryWaiting finds it again at the next step. A
// collider put right before then logs nothing.
void PhysicsWorld::AddCollider(Collider& collider) {
    std::string problem;
    if (!TryAdd(collider, problem)) Wait(collider);
}

bool PhysicsWorld::TryAdd(Collider& collider, std::string& problem) {
    if (collider._inWorld) return true;
    // Built before anything is registered, so that a failure leaves no half-added collider behind.
    if (!BuildShape(collider, problem)) return false;
    if (collider._waiting) {
        collider._waiting = false;
        _waiting.erase(std::find(_waiting.begin(), _waiting.end(), &collider));
    }
    collider._inWorld = true;
    _colliders.push_back(&collider);
    Rigidbody* body = BodyOn(collider);
    // Bullet's no-response flag covers a whole collision object, so a trigger cannot be a part of
    // a solid body and gets its own object instead.
    if (body && !collider.isTrigger) {
        collider._body = body;
        body->_attached.push_back(&collider);
        RebuildBody(*body);
    } else {
        AddStandalone(collider);
    }
    return true;
}

void PhysicsWorld::Wait(Collider& collider) {
    if (collider._waiting) return;
    collider._waiting = true;
    collider._reported = false;
    _waiting.push_back(&collider);
}

void PhysicsWorld::RetryWaiting() {
    // Works on a copy, since TryAdd erases the colliders it succeeds with from _waiting.
    _scratch.assign(_waiting.begin(), _waiting.end());
    for (Collider* collider : _scratch) {
        const Vec3 scale = collider->transform().LossyScale();
        const bool changed = !(collider->Key() == collider->_failedKey) || !(scale == collider->_failedScale);
        // Once reported, a collider is tried again only when its key or scale differs from the
        // failed attempt, which spares a build and an error on every step.
        if (collider->_reported && !changed) continue;
        std::string problem;
        if (TryAdd(*collider, problem)) continue;
        Log::Error("{}: {}; it stays out of the physics world", collider->Describe(), problem);
        collider->_reported = true;
        collider->_failedKey = collider->Key();
        collider->_failedScale = scale;
    }
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._waiting) {
        collider._waiting = false;
        _waiting.erase(std::find(_waiting.begin(), _waiting.end(), &collider));
    }
    if (!collider._inWorld) return;
    // Has to happen while the pairs' pointers are still good; a contact cut off here gets no end
    // callback.
    _contacts.Forget(collider);
    if (Rigidbody* body = collider._body) {
        collider._body = nullptr;
        // Off the list before the rebuild, so that the new shape no longer contains this collider.
        body->_attached.erase(std::find(body->_attached.begin(), body->_attached.end(), &collider));
        if (body->_body) RebuildBody(*body);
    } else {
        RemoveStandalone(collider);
    }
    collider._followedBody = nullptr;
    // Freed only now, when neither the body's shape nor a collision object points to it.
    collider._shape.reset();
    collider._inWorld = false;
    // The last collider fills the gap, so removal moves one entry but does not keep the order of
    // the list.
    auto it = std::find(_colliders.begin(), _colliders.end(), &collider);
    if (it != _colliders.end()) {
        *it = _colliders.back();
        _colliders.pop_back();
    }
}

void PhysicsWorld::AddStandalone(Collider& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider._shape.get());
    object->setUserPointer(&collider);
    object->setUserIndex(ContactTracker::StandaloneObject);
    if (collider.isTrigger)
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    collider._object = std::move(object);
    // A pose it never had, so that the sync below places it.
    collider._syncedPosition = Vec3(NAN, NAN, NAN);
    SyncStandalone(collider);

    // AllFilter has every bit set, so the XOR clears just the static one, and static objects are
    // not paired with each other. A trigger that follows a body takes the body's group and the
    // full mask, so it meets static colliders as well.
    int group = btBroadphaseProxy::StaticFilter;
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    collider._followedBody = BodyOn(collider);
    if (Rigidbody* body = collider._followedBody) {
        group = body->kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
        mask = btBroadphaseProxy::AllFilter;
    }
    _world->addCollisionObject(collider._object.get(), group, mask);
}

void PhysicsWorld::RemoveStandalone(Collider& collider) {
    if (!collider._object) return;
    // Bullet has to let go of the object before it is destroyed.
    if (InBulletWorld(*collider._object)) _world->removeCollisionObject(collider._object.get());
    collider._object.reset();
}

// Group and mask are fixed when an object is added, so changing them means adding it again.
// _colliders and the tracked contacts stay untouched, which lets ApplySettings call this while
// walking the list.
void PhysicsWorld::Regroup(Collider& collider) {
    RemoveStandalone(collider);
    AddStandalone(collider);
}

// ---- bodies
// ---------------------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body._body) return;
    Transform& transform = body.transform();
    Vec3 position = transform.Position();
    Quat rotation = transform.Rotation();
    if (!IsFinite(position) || !IsFinite(rotation)) {
        Log::Warning("{}: its transform is not finite (position {}); the body starts at the origin",
                     body.Describe(), position.ToString());
        position = {};
        rotation = Quat::Identity();
    }
    body._compound = std::make_unique<btCompoundShape>();
    // Mass 1 only stands in until ApplySettings sets the real one. There is no motion state; poses
    // are exchanged directly by SyncBodyFromTransform and WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, body._compound.get());
    info.m_startWorldTransform = ToBt(position, rotation);
    body._body = std::make_unique<btRigidBody>(info);
    body._body->setUserPointer(&body);
    body._body->setUserIndex(ContactTracker::BodyObject);
    body._syncedPosition = transform.Position();
    body._syncedRotation = transform.Rotation();
    body._applied = {};
    _bodies.push_back(&body);
    // Nothing is attached yet, so the body starts with an empty compound; ApplySettings at the end
    // of the rebuild is what puts it into the Bullet world.
    RebuildBody(body);
    // The colliders already on the object and below it join the body (or, triggers, follow it).
    RejoinSubtree(body);
}

// Takes each collider of the subtree that is in the world out and adds it again, so that BodyOn
// decides anew where it belongs. Those that are disabled or being destroyed are not added back,
// and none are when the body's own object is leaving.
void PhysicsWorld::RejoinSubtree(Rigidbody& body) {
    const SceneObject& object = body.sceneObject();
    const bool staying = object.ActiveInHierarchy() && !object.IsDestroying();
    for (const Ref<Collider>& ref : object.GetComponentsInChildren<Collider>(true)) {
        Collider* collider = ref.TryGet();
        if (!collider || !collider->_inWorld) continue;
        RemoveCollider(*collider);
        const bool enabled = collider->Enabled() && !collider->IsDestroying() &&
                             collider->sceneObject().ActiveInHierarchy() &&
                             !collider->sceneObject().IsDestroying();
        if (staying && enabled) AddCollider(*collider);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body._body) return;
    if (InBulletWorld(*body._body)) _world->removeRigidBody(body._body.get());
    _bodies.erase(std::find(_bodies.begin(), _bodies.end(), &body));
    // Without these pointers RemoveCollider will not try to rebuild the body that is going away.
    for (Collider* collider : body._attached)
        collider->_body = nullptr;
    for (Collider* collider : _colliders)
        if (collider->_followedBody == &body) collider->_followedBody = nullptr;
    body._attached.clear();
    // The Bullet body points to the compound, so it goes first. With _body empty, BodyOn no longer
    // finds this Rigidbody when the colliders rejoin.
    body._body.reset();
    body._compound.reset();
    // The colliders stay in the world as static ones (or join a body further up), unless their object is on
    // its way out anyway.
    RejoinSubtree(body);
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    btRigidBody& bullet = *body._body;
    // Out of the world while its shape changes, so that Bullet drops the pairs and algorithms of the old one.
    if (InBulletWorld(bullet)) _world->removeRigidBody(&bullet);
    btCompoundShape& compound = *body._compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // Children go in by the order of _attached, because ColliderOf uses Bullet's child index to
    // look up that list. The compound only borrows the shapes; the colliders own them.
    for (Collider* collider : body._attached) {
        RelativePose(*collider, collider->LocalCenter(), body, collider->_bodyOffset,
                     collider->_bodyRotation);
        compound.addChildShape(btTransform(ToBt(collider->_bodyRotation), ToBt(collider->_bodyOffset)),
                               collider->_shape.get());
    }
    // Adding a child only grows the compound's bounds, so after removals they have to be worked
    // out again.
    compound.recalculateLocalAabb();
    // One centred collider is the body's shape itself: a compound around it would cost Bullet a pair cache
    // (allocated) for every pair it takes part in.
    const bool single = body._attached.size() == 1 && body._attached.front()->_bodyOffset == Vec3::Zero() &&
                        body._attached.front()->_bodyRotation == Quat::Identity();
    bullet.setCollisionShape(single ? body._attached.front()->_shape.get()
                                    : static_cast<btCollisionShape*>(&compound));
    // Puts the body back into the world, with inertia computed from the shape just set.
    ApplySettings(body);
}

namespace {

// Asks the shape itself when a lone centred collider stands in for the compound. For several
// children Bullet estimates the inertia from the box around them.
btVector3 InertiaOf(btRigidBody& body, btCompoundShape& compound, float mass) {
    btVector3 inertia(0, 0, 0);
    if (body.getCollisionShape() != &compound) {
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        return inertia;
    }
    if (compound.getNumChildShapes() == 0) {
        // No shape: a ball of half a metre's radius, so that torques still turn it.
        const float ball = 0.4f * mass * 0.25f;
        // Two fifths of mass times radius squared: 10 kg gives 0.4 * 10 * 0.25 = 1 on each axis.
        return {ball, ball, ball};
    }
    if (compound.getNumChildShapes() > 1) {
        compound.calculateLocalInertia(mass, inertia);
        return inertia;
    }
    compound.getChildShape(0)->calculateLocalInertia(mass, inertia);
    const btVector3 d = compound.getChildTransform(0).getOrigin();
    // Parallel axis theorem for a child away from the body's origin: 2 kg at (3, 0, 0) adds (0,
    // 18, 18) to the child's own inertia.
    return inertia + mass * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                      d.x() * d.x() + d.y() * d.y());
}

// Bullet scales velocity by (1 - damping) to the power of the time step, so this makes it fall by
// e^(-drag * t). Drag 1 gives about 0.632, which leaves 37% after a second. Negative and
// non-finite drag count as none.
float Damping(float perSecond) {
    return std::isfinite(perSecond) && perSecond > 0 ? 1 - std::exp(-perSecond) : 0;
}

} // namespace

void PhysicsWorld::ApplySettings(Rigidbody& body) {
    btRigidBody& bullet = *body._body;
    // Bullet sorts bodies by kind and group as they are added, so the body leaves before these
    // change and is added again at the end.
    if (InBulletWorld(bullet)) _world->removeRigidBody(&bullet);
    // Read before _applied is overwritten on the next line. A negative applied mass counts as a
    // change as well.
    const bool kinematicChanged = body._applied.kinematic != body.kinematic || body._applied.mass < 0;
    body._applied = {body.mass,       body.drag,        body.angularDrag,
                     body.useGravity, body.kinematic, body.freezeRotation};

    // Taken before setMassProps and written back after it, because that call sets or clears the
    // static flag by itself.
    int flags = bullet.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.kinematic) {
        bullet.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
        bullet.setLinearVelocity(btVector3(0, 0, 0));
        bullet.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet puts static bodies to sleep on adding them but leaves this state alone, so the
        // body stays awake and its velocity goes on being derived from its moves.
        bullet.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float mass = body.mass;
        if (!(std::isfinite(mass) && mass > 0)) {
            // Warns once; a valid mass in between arms the warning again.
            if (!body._warnedMass)
                Log::Warning("{}: a dynamic body needs a mass above 0, not {}; it simulates with 1 kg",
                             body.Describe(), mass);
            body._warnedMass = true;
            mass = 1;
        } else {
            body._warnedMass = false;
        }
        // InertiaOf reads the body's collision shape, so RebuildBody sets that before it calls
        // here.
        bullet.setMassProps(mass, InertiaOf(bullet, *body._compound, mass));
        // A body that was kinematic until now has to be forced out of this state, which activate
        // alone would not change; otherwise it could never sleep.
        if (bullet.getActivationState() == DISABLE_DEACTIVATION) bullet.forceActivationState(ACTIVE_TAG);
        bullet.activate(true);
    }
    bullet.setCollisionFlags(flags);
    bullet.updateInertiaTensor();
    bullet.setAngularFactor(body.freezeRotation ? 0 : 1);
    bullet.setDamping(Damping(body.drag), Damping(body.angularDrag));
    // Without the flag Bullet would give the body the world's gravity again when it is added or
    // when that gravity changes.
    if (body.useGravity)
        bullet.setFlags(bullet.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        bullet.setFlags(bullet.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Comes after the mass, because Bullet keeps gravity as a force: 2 kg at 10 m/s² is 20 N.
    bullet.setGravity(body.useGravity && !body.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));

    const int group =
        body.kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    _world->addRigidBody(&bullet, group, btBroadphaseProxy::AllFilter);
    // Triggers following the body took their group from its kinematic setting, so they are added
    // again to match.
    if (kinematicChanged)
        for (Collider* collider : _colliders)
            if (collider->_followedBody == &body) Regroup(*collider);
}

// ---- wheels
// ---------------------------------------------------------------------------------------------------

void PhysicsWorld::AddWheel(WheelCollider& wheel) {
    // A wheel has no object in Bullet; being listed is what makes the step call it. The flag keeps
    // it from being listed twice.
    if (wheel._inWorld) return;
    wheel._inWorld = true;
    _wheels.push_back(&wheel);
}

void PhysicsWorld::RemoveWheel(WheelCollider& wheel) {
    // A wheel that is not listed stops here, as erasing the end iterator would be undefined.
    if (!wheel._inWorld) return;
    wheel._inWorld = false;
    _wheels.erase(std::find(_wheels.begin(), _wheels.end(), &wheel));
}

} // namespace Engine
