/*
 * Drives whole frames in a fixed order: events are pumped, the world runs for the backend's frame
 * time, the backend ends the frame, and only then is it counted.
 */
#include "Platform/Runtime/PlayerLoop.h"

#include "Platform/Runtime/Backend.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/Preferences.h"

namespace Engine {

bool PlayerLoop::Step() {
    // Checked before pumping, so a spent budget consumes no events.
    if (_maxFrames != 0 && _result.frames >= _maxFrames) return false;
    if (!_backend.PumpEvents(_world)) {
        _result.quitRequested = true;
        return false;
    }
    _world.RunFrame(_backend.NextFrameTime());
    _backend.EndFrame(_world);
    ++_result.frames;
    return true;
}

void PlayerLoop::End() {
    Preferences::FlushShared();
}

PlayerLoopResult PlayerLoop::Run(Backend& backend, World& world, uint64_t maxFrames) {
    PlayerLoop loop(backend, world, maxFrames);
    while (loop.Step()) {
    }
    loop.End();
    return loop.Result();
}

} // namespace Engine
