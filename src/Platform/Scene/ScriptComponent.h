#pragma once
// Game logic on a SceneObject. The engine calls these at fixed points of the object's life (see
// docs/engine.md for the order); every call is an error boundary: an exception is logged and the engine goes
// on.
#include <cstdint>

#include "Platform/Routines/FrameRoutine.h"
#include "Platform/Scene/Component.h"

namespace Engine {

class Collider;
struct Collision;

class ScriptComponent : public Component {
public:
    // Runs the routine's first step now; it then lives until it returns, is stopped, or this component's
    // object is deactivated or destroyed. Refused (empty handle, error logged) while the object is inactive.
    RoutineHandle StartRoutine(FrameRoutine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerEnd(Collider&) {}
    virtual void OnCollisionBegin(const Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Authoring only: after content is loaded by the authoring tool, never in the player.
    virtual void OnValidate() {}
    // Debug drawing only (development builds with debug drawing on).
    virtual void OnDebugDraw() {}

protected:
    ScriptComponent() = default;

private:
    friend class World;

    void HandleCreate() final { OnCreate(); }
    void HandleEnable() final;
    void HandleDisable() final { OnDisable(); }
    void HandleDestroy() final { OnDestroy(); }
    bool IsScript() const final { return true; }
    // Enabled, active, created and past its first frame: receives per-frame calls.
    bool IsRunning() const { return _firstFrameDone && IsActiveAndEnabled() && !IsDestroying(); }

    static constexpr size_t NotListed = static_cast<size_t>(-1);
    size_t _dispatchIndex = NotListed;
    int _executionOrder = 0;
    bool _firstFrameDone = false;
    bool _firstFramePending = false;
};

} // namespace Engine
