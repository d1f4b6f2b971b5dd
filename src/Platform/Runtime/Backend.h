#pragma once
// What the player loop needs from a platform: events in, frame pacing, presentation. Each folder under
// Platform/Backends holds one backend; BackendFactory picks one, and nothing above the player loop asks which
// one runs.

namespace Engine {

class World;

class Backend {
public:
    virtual ~Backend() = default;
    // Feeds this frame's raw input into the world; false once the platform asks to quit.
    virtual bool PumpEvents(World& world) = 0;
    // Seconds this frame lasts (fixed for headless runs, measured and paced for windows).
    virtual float NextFrameTime() = 0;
    // After the frame: present, screenshots, pacing.
    virtual void EndFrame(World& world) = 0;
    virtual bool TouchSupported() const = 0;
};

} // namespace Engine
