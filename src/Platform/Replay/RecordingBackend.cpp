#include "Platform/Replay/RecordingBackend.h"

#include "Platform/Replay/SessionWriter.h"
#include "Platform/Runtime/World.h"

namespace Engine {

float RecordingBackend::NextFrameTime() {
    _frameTime = _inner.NextFrameTime();
    return _frameTime;
}

void RecordingBackend::EndFrame(World& world) {
    // Input changes only in step 1, so after the frame it still holds what every step of the frame read.
    world.GetInput().Capture(_frame);
    _writer.WriteFrame(_frameTime, _frame);
    _inner.EndFrame(world);
}

} // namespace Engine
