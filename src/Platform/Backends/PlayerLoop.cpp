#include "Platform/Backends/PlayerLoop.h"

#include "Platform/Backends/Backend.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/Preferences.h"

namespace Engine {

PlayerLoopResult PlayerLoop::Run(Backend& backend, World& world, uint64_t maxFrames) {
    PlayerLoopResult result;
    while (maxFrames == 0 || result.frames < maxFrames) {
        if (!backend.PumpEvents(world)) {
            result.quitRequested = true;
            break;
        }
        world.RunFrame(backend.NextFrameTime());
        backend.EndFrame(world);
        ++result.frames;
    }
    // Quitting flushes what the game stored, as closing the window does.
    Preferences::FlushShared();
    return result;
}

} // namespace Engine
