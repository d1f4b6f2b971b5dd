#pragma once
// A toolbox of per-frame turning steps for kit controllers: yaw from the on-screen joystick, from the
// finger's movement, or towards a target. Each step uses this frame's time, so call it once a frame. Call
// InitializeInputManager() and then InitializeJoystick() before the first joystick or touch step; until then
// such a step fails with a null-reference error.
#include "Framework/Singletons/Singleton.h"
#include "Managers/InputManager.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/Transform.h"
#include "Platform/UI/Joystick.h"

class MRotation : public Velmora::Utilities::Singleton<MRotation> {
public:
    void InitializeInputManager();
    void InitializeJoystick();

    // Sets the world yaw to the stick's direction at once: right 90, up 0, left -90, down 180, centred 0.
    void RotateWithJoystick(Engine::Transform& _transform);
    // Turns towards the yaw of this frame's finger movement (right 90, up 0), by frame time * smooth of the
    // way; with no moving finger the goal is yaw 90.
    void RotateWithTouch(Engine::Transform& _transform, float smooth);
    // As MMovement::FaceTarget.
    void FaceTarget(Engine::Transform& _transform, const Engine::Transform& target, float smooth);

private:
    Engine::Ref<Velmora::Managers::InputManager> inputManager;
    Engine::Ref<Engine::Joystick> joystick;
};
