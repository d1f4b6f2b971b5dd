#pragma once
// Wraps the player's backend and prints one line when the first level becomes interactive (loaded, so the
// next touch plays): its frame number and the milliseconds since the process started, for start-up to be
// measured from outside. It then calls `onInteractive` once (the window starts pacing its frames there), as it
// does after LookFrames frames without a level.
#include <cstdint>
#include <functional>

#include "Platform/Runtime/Backend.h"

class FirstInteractiveFrame final : public Engine::Backend {
public:
    static constexpr uint64_t LookFrames = 600;

    FirstInteractiveFrame(Engine::Backend& inner, std::function<void()> onInteractive);

    bool PumpEvents(Engine::World& world) override { return _inner.PumpEvents(world); }
    float NextFrameTime() override { return _inner.NextFrameTime(); }
    void EndFrame(Engine::World& world) override;
    bool TouchSupported() const override { return _inner.TouchSupported(); }

    bool Reached() const { return _reached; }

    // Milliseconds since the program's static data was set up, which is as close to the process's start as
    // the program itself can see.
    static double MillisecondsSinceStart();

private:
    Engine::Backend& _inner;
    std::function<void()> _onInteractive;
    uint64_t _frames = 0;
    bool _reached = false;
    bool _done = false;
};
