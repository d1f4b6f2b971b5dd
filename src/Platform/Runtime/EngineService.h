#pragma once
// An engine service (physics, rendering, debug drawing, ...) hooks into the phases of the frame it needs.
// Services are owned by the world and called in the order they were added.

namespace Engine {

class EngineService {
public:
    virtual ~EngineService() = default;
    // Step 1, after input was gathered.
    virtual void BeginFrame() {}
    // Step 4, once per physics step, after OnPhysicsStep and the routines waiting for it: step the
    // simulation, sync transforms, send contacts.
    virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
    // Step 9.
    virtual void Render() {}
    // Step 9, after rendering.
    virtual void DebugDraw() {}
    // Step 7, after scene loading: the scene changed.
    virtual void SceneChanged() {}
    // Step 10, after deferred destruction: the frame's game code has all run (audio levels, buffered writes).
    virtual void EndFrame() {}
};

} // namespace Engine
