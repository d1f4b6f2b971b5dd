#pragma once
// Contacts pulled out of Bullet after a step and compared with the step before, so that begin, stay and end
// reach the scripts on the main thread and never from inside Bullet. The pair lists are kept sorted and
// reused, so a steady scene compares without allocating.
#include <cstdint>
#include <vector>

#include "Platform/Math/Vec3.h"

class btDispatcher;
class btCollisionObject;

namespace Engine {

class Collider;

class ContactTracker {
public:
    // The user index Bullet carries for each collision object of ours.
    enum : int { StandaloneObject = 1, BodyObject = 2 };

    ContactTracker();

    // Reads this step's touching pairs from the dispatcher's manifolds.
    void Gather(btDispatcher& dispatcher);
    // Sends OnTriggerBegin/Stay/End and OnCollisionBegin to the scripts of both objects of each pair.
    void Send();
    // The collider left the world: its pairs end without further calls, now and at the next comparison.
    void Forget(const Collider& collider);

    // Maps a Bullet collision object (and the compound child Bullet reports) to the engine's collider.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

private:
    struct Pair {
        uint64_t keyA = 0, keyB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        bool dead = false;
        Vec3 point;
        // From b towards a.
        Vec3 normal;
        float impulse = 0;
        bool operator<(const Pair& other) const {
            return keyA != other.keyA ? keyA < other.keyA : keyB < other.keyB;
        }
        bool SameAs(const Pair& other) const { return keyA == other.keyA && keyB == other.keyB; }
    };
    enum class Kind { Begin, Stay, End };

    void Dispatch(Pair& pair, Kind kind);
    void SendTo(Pair& pair, bool toA, Kind kind);

    std::vector<Pair> _previous, _current;
};

} // namespace Engine
