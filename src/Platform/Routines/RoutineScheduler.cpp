/*
 * Owns running coroutines in a slot table and resumes them from wait lists. Start fills a slot and
 * runs the routine to its first co_await, whose awaiter calls Wait to queue the routine's handle;
 * the two waiter calls later resume those that are ready. Finish frees a slot and bumps its
 * generation, so old handles and queued waits stop matching. Slot 0 is never handed out, which
 * lets index 0 mean no routine.
 */
#include "Platform/Routines/RoutineScheduler.h"

#include <exception>

#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Component.h"

namespace Engine {

FrameRoutine& FrameRoutine::operator=(FrameRoutine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

FrameRoutine::~FrameRoutine() {
    if (_handle) _handle.destroy();
}

void NextFrame::await_suspend(FrameRoutine::Handle handle) const {
    World::Current().Routines().Wait(handle.promise().handle, WaitKind::NextFrame, 0);
}

void NextPhysicsStep::await_suspend(FrameRoutine::Handle handle) const {
    World::Current().Routines().Wait(handle.promise().handle, WaitKind::NextPhysicsStep, 0);
}

void Seconds::await_suspend(FrameRoutine::Handle handle) const {
    World::Current().Routines().Wait(handle.promise().handle, WaitKind::Seconds, seconds);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle routine) {
    if (routine.index == 0 || routine.index >= _slots.size()) return nullptr;
    Slot& slot = _slots[routine.index];
    // Both tests matter: a freed slot has no coroutine, and a reused one has a newer generation.
    return slot.coroutine && slot.generation == routine.generation ? &slot : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle routine) const {
    return const_cast<RoutineScheduler*>(this)->Find(routine);
}

RoutineHandle RoutineScheduler::Start(FrameRoutine routine, Component& owner) {
    // The scheduler is now the owner, and Finish is what destroys the coroutine frame.
    FrameRoutine::Handle coroutine = routine.Release();
    if (!coroutine) return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.coroutine = coroutine;
    slot.owner = Ref<Component>(&owner);
    // Generations climb across reuse: a new slot starts its first routine at 1, Finish makes it 2,
    // and the next routine gets 3, so a handle with 1 finds nothing.
    ++slot.generation;
    RoutineHandle handle{index, slot.generation};
    // Must be set before the first Resume, because the awaiters read the handle from the promise.
    coroutine.promise().handle = handle;
    Resume(handle);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) const {
    const Slot* slot = Find(routine);
    // A routine that asked to stop counts as ended, even while its frame is still on the stack.
    return slot && !slot->stopRequested;
}

size_t RoutineScheduler::LiveCount() const {
    size_t count = 0;
    for (const Slot& slot : _slots)
        if (slot.coroutine && !slot.stopRequested) ++count;
    return count;
}

void RoutineScheduler::Stop(RoutineHandle routine) {
    Slot* slot = Find(routine);
    if (!slot) return;
    // A routine that stops itself is still on the stack: its frame goes once it has suspended.
    if (slot->running)
        slot->stopRequested = true;
    else
        Finish(routine.index);
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner) {
    for (uint32_t index = 1; index < _slots.size(); ++index) {
        Slot& slot = _slots[index];
        // Owners are compared by id, without resolving the reference to a component.
        if (slot.coroutine && slot.owner.RawId() == owner.Id()) Stop({index, slot.generation});
    }
}

void RoutineScheduler::StopAll() {
    for (uint32_t index = 1; index < _slots.size(); ++index)
        if (_slots[index].coroutine) Stop({index, _slots[index].generation});
}

// Call only for a suspended coroutine; destroying one that is executing is undefined, which is why
// Stop defers.
void RoutineScheduler::Finish(uint32_t index) {
    Slot& slot = _slots[index];
    slot.coroutine.destroy();
    slot.coroutine = nullptr;
    slot.owner.Reset();
    slot.running = slot.stopRequested = false;
    ++slot.generation; // waiters still naming this routine now miss
    _free.push_back(index);
}

void RoutineScheduler::Wait(RoutineHandle routine, WaitKind kind, float seconds) {
    switch (kind) {
    case WaitKind::NextFrame:
        _frameWaiters.push_back({routine, _frame, 0});
        break;
    case WaitKind::NextPhysicsStep:
        _physicsWaiters.push_back({routine, _physicsStep, 0});
        break;
    case WaitKind::Seconds:
        // The frame stamp makes even a wait of 0 seconds last until the next frame.
        _timedWaiters.push_back({routine, _frame, _gameTime + seconds});
        break;
    }
}

void RoutineScheduler::Resume(RoutineHandle routine) {
    Slot* slot = Find(routine);
    if (!slot || slot->stopRequested) return;
    // Saved and restored because a running routine can start another one, which nests this call.
    RoutineHandle previous = _current;
    _current = routine;
    slot->running = true;
    slot->coroutine.resume();
    slot = &_slots[routine.index]; // the table may have grown while the routine ran
    slot->running = false;
    _current = previous;
    if (slot->coroutine.done() || slot->stopRequested) {
        // An escaped exception was stored in the promise and left the coroutine done. It is logged
        // here, so one failing routine does not keep the others from resuming.
        if (std::exception_ptr error = slot->coroutine.promise().error) {
            std::string owner = slot->owner ? slot->owner->Describe() : std::string("a destroyed component");
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Exception("{} (in a routine of {})", e.what(), owner);
            } catch (...) {
                Log::Exception("unknown exception (in a routine of {})", owner);
            }
        }
        Finish(routine.index);
    }
}

template <typename Ready> void RoutineScheduler::ResumeReady(std::vector<Waiter>& waiters, Ready ready) {
    _resuming.clear();
    _resuming.swap(waiters); // waits made while resuming land in the emptied list
    for (size_t i = 0; i < _resuming.size(); ++i) {
        Waiter waiter = _resuming[i];
        // Drops waits of routines that were stopped while queued; Stop itself does not search the
        // lists.
        if (!Find(waiter.routine)) continue;
        if (ready(waiter))
            Resume(waiter.routine);
        else
            waiters.push_back(waiter);
    }
    _resuming.clear();
}

void RoutineScheduler::ResumePhysicsWaiters(uint64_t physicsStep) {
    _physicsStep = physicsStep;
    // Strictly greater: a routine that waits again while step 5 resumes it is stamped 5 and comes
    // back in step 6.
    ResumeReady(_physicsWaiters, [&](const Waiter& w) { return physicsStep > w.stamp; });
}

void RoutineScheduler::ResumeFrameWaiters(uint64_t frame, double gameTime) {
    _frame = frame;
    _gameTime = gameTime;
    // A wait made earlier in frame 10 is stamped 10, is kept by this pass in frame 10, and resumes
    // in frame 11. Plain frame waits go before timed ones.
    ResumeReady(_frameWaiters, [&](const Waiter& w) { return frame > w.stamp; });
    // With a due time of 1.5, a clock at 1.4999995 already passes thanks to the tolerance.
    ResumeReady(_timedWaiters,
                [&](const Waiter& w) { return frame > w.stamp && gameTime + TimeTolerance >= w.due; });
}

} // namespace Engine
