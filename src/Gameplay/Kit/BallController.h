#pragma once
// A rolling ball for test scenes: "Vertical" and "Horizontal" spin it so that it rolls away from, back
// towards and across the main camera's view; a click hops it.
//   {"type": "BallController", "fields": {"rigid": {"ref": 5}, "speed": 8}}
#include "Platform/Objects/Ref.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Scene/ScriptComponent.h"

class BallController : public Engine::ScriptComponent {
public:
    Engine::Ref<Engine::Rigidbody> rigid;
    float speed = 0;

protected:
    void OnFrame() override;
};
