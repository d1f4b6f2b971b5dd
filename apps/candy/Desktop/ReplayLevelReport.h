#pragma once
// Wraps the player's backend in recorded and replayed sessions and prints one line when a level is won or
// lost: the frame and the transform hash of the whole scene at the end of that frame. A replay that plays
// the session exactly prints exactly the recorded lines.
#include <cstdint>

#include "Platform/Runtime/Backend.h"
#include "Platform/Objects/ObjectId.h"

namespace Candy {

class ReplayLevelReport : public Engine::Backend {
public:
    explicit ReplayLevelReport(Engine::Backend& inner) : _inner(inner) {}

    bool PumpEvents(Engine::World& world) override { return _inner.PumpEvents(world); }
    float NextFrameTime() override { return _inner.NextFrameTime(); }
    void EndFrame(Engine::World& world) override;
    bool TouchSupported() const override { return _inner.TouchSupported(); }

    // The line for the end of the run, with the hash of where the session stopped.
    static void PrintEnd(const Engine::World& world);

private:
    Engine::Backend& _inner;
    Engine::ObjectId _reportedLevel{};
};

} // namespace Candy
