#pragma once
// Runs the frame routines of one world: a slot table of live routines and three wait lists, double-buffered
// so that resuming never allocates once the lists have grown to their working size.
#include <cstdint>
#include <vector>

#include "Platform/Objects/Ref.h"
#include "Platform/Routines/FrameRoutine.h"

namespace Engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine and runs its first step now. Returns an empty handle if it finished in that step.
    RoutineHandle Start(FrameRoutine routine, Component& owner);
    void Stop(RoutineHandle routine);
    void StopAllOwnedBy(const Component& owner);
    void StopAll();
    bool IsRunning(RoutineHandle routine) const;
    size_t LiveCount() const;

    // Called by the awaiters of the routine that is running.
    void Wait(RoutineHandle routine, WaitKind kind, float seconds);

    // Step 2: the clock that new waits are stamped with.
    void SetClock(uint64_t frame, double gameTime) {
        _frame = frame;
        _gameTime = gameTime;
    }
    // Step 4: routines that waited for a physics step before this one began.
    void ResumePhysicsWaiters(uint64_t physicsStep);
    // Step 6: routines waiting for a frame after the one they suspended in, and timed waits that are due.
    void ResumeFrameWaiters(uint64_t frame, double gameTime);

private:
    struct Slot {
        FrameRoutine::Handle coroutine = nullptr;
        Ref<Component> owner;
        uint32_t generation = 0;
        bool running = false;
        bool stopRequested = false;
    };
    struct Waiter {
        RoutineHandle routine;
        uint64_t stamp = 0;
        double due = 0;
    };

    Slot* Find(RoutineHandle routine);
    const Slot* Find(RoutineHandle routine) const;
    void Resume(RoutineHandle routine);
    void Finish(uint32_t index);
    template <typename Ready> void ResumeReady(std::vector<Waiter>& waiters, Ready ready);

    std::vector<Slot> _slots = std::vector<Slot>(1);
    std::vector<uint32_t> _free;
    std::vector<Waiter> _frameWaiters, _physicsWaiters, _timedWaiters, _resuming;
    RoutineHandle _current;
    uint64_t _frame = 0;
    uint64_t _physicsStep = 0;
    double _gameTime = 0;

    friend class World;
};

} // namespace Engine
