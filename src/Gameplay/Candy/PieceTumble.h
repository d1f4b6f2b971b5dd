#pragma once
// Sends a released piece off the candy: on the physics step that turns its body dynamic it jumps clear of
// the candy towards the camera, and on the next one (velocities set before the change would be dropped) it
// gets this velocity and spin. Without it a piece would drop straight onto the pieces below it, which still
// hold still, and rest there.
#include "Platform/Math/Vec3.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Scene/ScriptComponent.h"

class PieceTumble : public Engine::ScriptComponent {
public:
    // World offset the piece jumps by when released, out of the candy towards the camera.
    Engine::Vec3 lift{0, 0, -0.35f};
    // World velocity, units per second.
    Engine::Vec3 launch;
    // Degrees per second about the world axes.
    Engine::Vec3 spin;

    bool Launched() const { return _launched; }

protected:
    void OnPhysicsStep() override;

private:
    Engine::Ref<Engine::Rigidbody> _body;
    bool _released = false;
    bool _launched = false;
};
