#pragma once
// Plays a recorded session: each frame gets the recorded frame time and the recorded input state whole
// (the live devices are ignored), and the loop ends after the last recorded frame. An optional presenter
// (a window) shows the frames and can end the replay by closing; its own input and clock are not used.
#include <cstdint>

#include "Platform/Runtime/Backend.h"
#include "Platform/Input/InputFrame.h"

namespace Engine {

class SessionReader;

class ReplayBackend : public Backend {
public:
    // Both must outlive this backend; `presenter` may be null (headless).
    explicit ReplayBackend(SessionReader& reader, Backend* presenter = nullptr)
        : _reader(reader), _presenter(presenter) {}

    bool PumpEvents(World& world) override;
    float NextFrameTime() override;
    void EndFrame(World& world) override;
    bool TouchSupported() const override { return _frame.touchSupported; }

    std::uint64_t FramesPlayed() const { return _framesPlayed; }
    // True once every recorded frame has been played.
    bool Finished() const;

private:
    SessionReader& _reader;
    Backend* _presenter;
    float _frameTime = 0;
    InputFrame _frame;
    std::uint64_t _framesPlayed = 0;
};

} // namespace Engine
