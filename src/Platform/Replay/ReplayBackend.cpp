/*
 * Feeds the recorded frames to the game loop. PumpEvents fetches a frame's time and input
 * together, so it must run before NextFrameTime, which only hands back the stored time.
 */
#include "Platform/Replay/ReplayBackend.h"

#include "Platform/Replay/SessionReader.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/World.h"

namespace Engine {

bool ReplayBackend::PumpEvents(World& world) {
    if (_presenter != nullptr && !_presenter->PumpEvents(world)) return false;
    if (Application::QuitRequested()) return false;
    // Asked last, so a closed window or a quit uses up no frame and Finished stays false if any
    // remain.
    if (!_reader.Next(_frameTime, _frame)) return false;
    world.GetInput().ReplaceNextFrame(_frame);
    return true;
}

float ReplayBackend::NextFrameTime() {
    // The presenter still measures and paces its frames; the world gets the recorded time.
    if (_presenter != nullptr) (void)_presenter->NextFrameTime();
    return _frameTime;
}

void ReplayBackend::EndFrame(World& world) {
    ++_framesPlayed;
    if (_presenter != nullptr) _presenter->EndFrame(world);
}

bool ReplayBackend::Finished() const {
    return _reader.FramesRead() == _reader.FrameCount();
}

} // namespace Engine
