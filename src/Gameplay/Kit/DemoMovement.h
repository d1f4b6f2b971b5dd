#pragma once
// Drives its object through the kit's toolboxes every frame: joystick translation (or none), then a turn
// from the joystick or from the finger. The toolboxes must have been initialised (their
// InitializeInputManager and InitializeJoystick, wired to a load event, say).
//   {"type": "DemoMovement", "fields": {"movementType": "moveWithJoystick", "rotationType":
//   "rotateWithTouch",
//     "moveSpeed": 4, "rotateSpeed": 8}}
#include "Gameplay/Kit/MMovement.h"
#include "Gameplay/Kit/MRotation.h"
#include "Gameplay/Kit/MovementType.h"
#include "Gameplay/Kit/RotationType.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"

class DemoMovement : public Engine::ScriptComponent {
public:
    Engine::Ref<MMovement> mMovement;
    Engine::Ref<MRotation> mRotation;
    MovementType movementType = MovementType::moveWithJoystick;
    RotationType rotationType = RotationType::rotateWithJoystick;
    float moveSpeed = 0;
    float rotateSpeed = 0;

protected:
    void OnCreate() override;
    void OnFrame() override;
};
