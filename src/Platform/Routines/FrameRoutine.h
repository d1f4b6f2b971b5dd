#pragma once
// FrameRoutine: a coroutine that runs across frames, owned by the component that starts it.
//   FrameRoutine Blink() { while (true) { Toggle(); co_await Seconds{0.5f}; } }
//   StartRoutine(Blink());
// Its first step runs inside StartRoutine. It ends when it returns, when it is stopped, or when its
// component's object is deactivated or destroyed.
#include <cstdint>
#include <exception>

#include "Platform/Routines/Coroutine.h"

namespace Engine {

// Index plus generation into the scheduler's table; zero means none.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class FrameRoutine {
public:
    struct promise_type {
        RoutineHandle handle;
        std::exception_ptr error;

        FrameRoutine get_return_object() {
            return FrameRoutine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    FrameRoutine() = default;
    FrameRoutine(FrameRoutine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    FrameRoutine& operator=(FrameRoutine&& other) noexcept;
    FrameRoutine(const FrameRoutine&) = delete;
    FrameRoutine& operator=(const FrameRoutine&) = delete;
    ~FrameRoutine();

    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle handle = _handle;
        _handle = nullptr;
        return handle;
    }
    bool Valid() const { return static_cast<bool>(_handle); }

private:
    explicit FrameRoutine(Handle handle) : _handle(handle) {}
    Handle _handle = nullptr;
};

enum class WaitKind : uint8_t { NextFrame, NextPhysicsStep, Seconds };

// Suspends until step 6 of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Suspends until the next physics step.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Suspends for this much game time, at least until the next frame; stands still while the clock is paused.
struct Seconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle handle) const;
    void await_resume() const noexcept {}
};

} // namespace Engine
