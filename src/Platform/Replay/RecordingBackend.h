#pragma once
// Wraps the backend a session plays on and writes every frame it runs (the frame time and the whole input
// state the game saw) to a SessionWriter. Nothing else about the backend changes.
#include "Platform/Runtime/Backend.h"
#include "Platform/Input/InputFrame.h"

namespace Engine {

class SessionWriter;

class RecordingBackend : public Backend {
public:
    // Both must outlive this backend.
    RecordingBackend(Backend& inner, SessionWriter& writer) : _inner(inner), _writer(writer) {}

    bool PumpEvents(World& world) override { return _inner.PumpEvents(world); }
    float NextFrameTime() override;
    // Records the frame that just ran, then lets the inner backend present it.
    void EndFrame(World& world) override;
    bool TouchSupported() const override { return _inner.TouchSupported(); }

private:
    Backend& _inner;
    SessionWriter& _writer;
    float _frameTime = 0;
    InputFrame _frame;
};

} // namespace Engine
