#pragma once
// The backend of tests and bots: no window, a fixed frame time, and input scripted per frame.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/Backend.h"
#include "Platform/Runtime/BackendRequest.h"
#include "Platform/Input/InputEvent.h"

namespace Engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float frameTime = 1.0f / 60.0f, bool touchSupported = true)
        : _frameTime(frameTime), _touchSupported(touchSupported) {}
    // The request's frame time and touch support; never fails.
    static std::unique_ptr<HeadlessBackend> Create(const BackendRequest& request, std::string* error);

    // Queues an event for the frame with this number (1 is the first frame run); 0 means the next frame.
    void Script(uint64_t frame, const InputEvent& event);
    void TouchDown(int finger, Vec2 position, uint64_t frame = 0);
    void TouchMove(int finger, Vec2 position, uint64_t frame = 0);
    void TouchUp(int finger, Vec2 position, uint64_t frame = 0);
    void MouseDown(int button, uint64_t frame = 0);
    void MouseUp(int button, uint64_t frame = 0);
    void MouseMove(Vec2 position, uint64_t frame = 0);
    void Scroll(Vec2 delta, uint64_t frame = 0);
    void KeyDown(KeyCode key, uint64_t frame = 0);
    void KeyUp(KeyCode key, uint64_t frame = 0);

    void SetFrameTime(float seconds) { _frameTime = seconds; }
    void SetTouchSupported(bool supported) { _touchSupported = supported; }

    bool PumpEvents(World& world) override;
    float NextFrameTime() override { return _frameTime; }
    // Counts the frame, so scripts by frame number also work under the player loop.
    void EndFrame(World&) override { ++_framesRun; }
    bool TouchSupported() const override { return _touchSupported; }

    // Runs `count` frames of `world` through this backend.
    void Run(World& world, uint64_t count);
    uint64_t FramesRun() const { return _framesRun; }

private:
    float _frameTime;
    bool _touchSupported;
    uint64_t _framesRun = 0;
    std::map<uint64_t, std::vector<InputEvent>> _script;
};

} // namespace Engine
