#pragma once
// A first-person walker for test scenes: "Horizontal" and "Vertical" walk it in its own frame at `speed`;
// on foot Space hops it with a push on its rigid body, in `fly` mode Space and C climb and sink. The vertical
// part of the step carries over from frame to frame, shrinking by speed x frame time each frame.
//   {"type": "FpsMovement", "fields": {"speed": 6, "fly": false}}
#include "Platform/Math/Vec3.h"
#include "Platform/Scene/ScriptComponent.h"

class FpsMovement : public Engine::ScriptComponent {
public:
    float speed = 6;
    Engine::Vec3 moveDirection;
    bool fly = false;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};
