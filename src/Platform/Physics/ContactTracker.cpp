/*
 * Turns Bullet's contact manifolds into a sorted list of collider pairs and tells the scripts on
 * both sides which contacts began, went on or ended. Gather fills _current after a step; Send then
 * merges it with _previous, dispatches each pair and makes the current list the previous one. The
 * pairs hold raw collider pointers, so Forget marks them dead when a collider leaves the world,
 * and that mark is checked before each callback.
 */
#include "Platform/Physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "Platform/Physics/BulletConvert.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {

using namespace Bullet;

namespace {

// Generation in the upper 32 bits, index in the lower: generation 2, index 5 gives
// 0x0000000200000005. The cast comes first so that the shift has 64 bits to work in.
uint64_t KeyOf(const Collider& collider) {
    const ObjectId id = collider.Id();
    return static_cast<uint64_t>(id.generation) << 32 | id.index;
}

bool MovesDynamically(const Collider& collider) {
    const Ref<Rigidbody> body = collider.AttachedRigidbody();
    return body && !body->kinematic;
}

} // namespace

ContactTracker::ContactTracker() {
    _previous.reserve(256);
    _current.reserve(256);
}

Collider* ContactTracker::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
    case StandaloneObject:
        return static_cast<Collider*>(object->getUserPointer());
    case BodyObject: {
        const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
        if (body->_attached.empty()) return nullptr;
        // Bullet gives -1 when the body's shape is a lone collider without a compound around it,
        // so anything out of range means the first. Otherwise the child index matches _attached,
        // which RebuildBody adds in order.
        if (childIndex < 0 || childIndex >= static_cast<int>(body->_attached.size())) childIndex = 0;
        return body->_attached[static_cast<size_t>(childIndex)];
    }
    default:
        return nullptr;
    }
}

void ContactTracker::Gather(btDispatcher& dispatcher) {
    _current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while the bounds overlap, so one without contact points is not a
        // touch.
        if (manifold.getNumContacts() == 0) continue;
        const btManifoldPoint& first = manifold.getContactPoint(0);
        Collider* collider0 = ColliderOf(manifold.getBody0(), first.m_index0);
        Collider* collider1 = ColliderOf(manifold.getBody1(), first.m_index1);
        if (!collider0 || !collider1 || &collider0->sceneObject() == &collider1->sceneObject()) continue;
        // A body's own triggers and parts do not touch it.
        const Ref<Rigidbody> body0 = collider0->AttachedRigidbody();
        // Testing body0 first keeps two empty references from counting as a shared body.
        if (body0 && body0 == collider1->AttachedRigidbody()) continue;
        const bool trigger = collider0->isTrigger || collider1->isTrigger;
        // Two bodies that nothing moves (kinematic against static) touch without a collision to tell.
        if (!trigger && !MovesDynamically(*collider0) && !MovesDynamically(*collider1)) continue;

        Pair pair;
        pair.trigger = trigger;
        float impulse = 0;
        for (int p = 0; p < manifold.getNumContacts(); ++p)
            impulse += manifold.getContactPoint(p).getAppliedImpulse();
        pair.impulse = impulse;
        pair.point = FromBt((first.getPositionWorldOnA() + first.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 to body 0.
        const Vec3 towards0 = FromBt(first.m_normalWorldOnB);
        // The smaller key becomes a, so a pair reads the same whichever way round Bullet reports
        // it. With key 9 on body 0 and key 4 on body 1, a is body 1's collider and the normal is
        // negated to point from b to a.
        const bool zeroFirst = KeyOf(*collider0) < KeyOf(*collider1);
        pair.a = zeroFirst ? collider0 : collider1;
        pair.b = zeroFirst ? collider1 : collider0;
        pair.keyA = KeyOf(*pair.a);
        pair.keyB = KeyOf(*pair.b);
        pair.normal = zeroFirst ? towards0 : -towards0;
        _current.push_back(pair);
    }
    // Send's merge needs the order, and unique only finds duplicates that lie side by side; a pair
    // met in several manifolds is left with one entry.
    std::sort(_current.begin(), _current.end());
    _current.erase(std::unique(_current.begin(), _current.end(),
                               [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                   _current.end());
}

void ContactTracker::Send() {
    // A merge of two sorted lists; callbacks may take colliders out of the world meanwhile, which only marks
    // their pairs dead, so the lists never move under the walk.
    size_t i = 0, j = 0;
    // With previous {1-2, 3-4} and current {1-2, 5-6}, 1-2 stays, 3-4 ends and 5-6 begins.
    while (i < _previous.size() || j < _current.size()) {
        if (j < _current.size() && (i >= _previous.size() || _current[j] < _previous[i])) {
            Dispatch(_current[j++], Kind::Begin);
        } else if (i < _previous.size() && (j >= _current.size() || _previous[i] < _current[j])) {
            Dispatch(_previous[i++], Kind::End);
        } else {
            // A pair that was cut off (a collider left and came back) starts afresh.
            Dispatch(_current[j], _previous[i].dead ? Kind::Begin : Kind::Stay);
            ++i, ++j;
        }
    }
    // Dead pairs must not become previous ones, as their collider pointers may not outlast this
    // call.
    _current.erase(std::remove_if(_current.begin(), _current.end(), [](const Pair& p) { return p.dead; }),
                   _current.end());
    _previous.swap(_current);
    _current.clear();
}

// Both lists matter: a collider can leave between steps, or during Send from a callback.
void ContactTracker::Forget(const Collider& collider) {
    const uint64_t key = KeyOf(collider);
    for (std::vector<Pair>* list : {&_previous, &_current})
        for (Pair& pair : *list)
            if (pair.keyA == key || pair.keyB == key) pair.dead = true;
}

// Solid pairs report only their beginning. If a's callbacks kill the pair, b's side is not told.
void ContactTracker::Dispatch(Pair& pair, Kind kind) {
    if (pair.dead || (!pair.trigger && kind != Kind::Begin)) return;
    SendTo(pair, true, kind);
    SendTo(pair, false, kind);
}

void ContactTracker::SendTo(Pair& pair, bool toA, Kind kind) {
    if (pair.dead) return;
    Collider& receiver = toA ? *pair.a : *pair.b;
    Collider& other = toA ? *pair.b : *pair.a;
    SceneObject& object = receiver.sceneObject();
    const Ref<SceneObject> alive(&object);

    Collision collision;
    if (!pair.trigger) {
        collision.collider = Ref<Collider>(&other);
        collision.rigidbody = other.AttachedRigidbody();
        collision.point = pair.point;
        // The stored normal points towards a, so b gets it negated: normal (0, 1, 0) with impulse
        // 10 gives a (0, 10, 0) and b (0, -10, 0).
        collision.normal = toA ? pair.normal : -pair.normal;
        collision.impulse = collision.normal * pair.impulse;
        const Ref<Rigidbody> own = receiver.AttachedRigidbody();
        // A party without a body counts as still: falling at (0, -3, 0) onto a static floor gives
        // (0, 3, 0).
        collision.relativeVelocity = (collision.rigidbody ? collision.rigidbody->Velocity() : Vec3()) -
                                     (own ? own->Velocity() : Vec3());
    }
    // By index: a callback may add components to the object.
    for (size_t k = 0; alive && !pair.dead && k < object.Components().size(); ++k) {
        auto* script = dynamic_cast<ScriptComponent*>(object.Components()[k].get());
        // Asked right before each call, since an earlier callback may have disabled or destroyed
        // this script.
        if (!script || !script->IsActiveAndEnabled() || script->IsDestroying()) continue;
        switch (kind) {
        case Kind::Begin:
            if (pair.trigger)
                World::Guard(*script, "OnTriggerBegin", [&] { script->OnTriggerBegin(other); });
            else
                World::Guard(*script, "OnCollisionBegin", [&] { script->OnCollisionBegin(collision); });
            break;
        // Dispatch lets only trigger pairs through as Stay or End, so neither case asks.
        case Kind::Stay:
            World::Guard(*script, "OnTriggerStay", [&] { script->OnTriggerStay(other); });
            break;
        case Kind::End:
            World::Guard(*script, "OnTriggerEnd", [&] { script->OnTriggerEnd(other); });
            break;
        }
    }
}

} // namespace Engine
