#pragma once
// A finger for headless runs: taps the middle of the screen twice a second while a level is being played, and
// ends the run once the level is won.
#include <cstdint>

#include "Platform/Runtime/Backend.h"

class TapBot final : public Engine::Backend {
public:
    explicit TapBot(Engine::Backend& inner) : _inner(inner) {}

    bool PumpEvents(Engine::World& world) override;
    float NextFrameTime() override { return _inner.NextFrameTime(); }
    void EndFrame(Engine::World& world) override { _inner.EndFrame(world); }
    bool TouchSupported() const override { return _inner.TouchSupported(); }

    bool Won() const { return _won; }

private:
    Engine::Backend& _inner;
    uint64_t _frame = 0;
    bool _won = false;
};
