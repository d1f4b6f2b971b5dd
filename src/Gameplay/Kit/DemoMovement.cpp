/*
 * Fetches the two toolbox singletons at creation, then each frame passes them its own transform to
 * move and turn.
 */
#include "Gameplay/Kit/DemoMovement.h"

#include "Platform/Content/Reflection.h"

void DemoMovement::OnCreate() {
    mMovement = &MMovement::Instance();
    mRotation = &MRotation::Instance();
}

void DemoMovement::OnFrame() {
    // Both toolboxes are needed, even with movement switched off.
    if (!mMovement || !mRotation) return;
    if (movementType == MovementType::moveWithJoystick) mMovement->MoveTranslate(transform(), moveSpeed);
    // A rotation type other than the joystick's turns by touch, and only that branch uses
    // rotateSpeed.
    if (rotationType == RotationType::rotateWithJoystick)
        mRotation->RotateWithJoystick(transform());
    else
        mRotation->RotateWithTouch(transform(), rotateSpeed);
}

VELMORA_REGISTER(DemoMovement) {
    type.Base<Engine::ScriptComponent>()
        .Field("movementType", &DemoMovement::movementType)
        .Field("rotationType", &DemoMovement::rotationType)
        .Field("moveSpeed", &DemoMovement::moveSpeed)
        .Field("rotateSpeed", &DemoMovement::rotateSpeed);
}
