#pragma once
// A toolbox of per-frame movement steps for kit controllers: translation from the on-screen joystick and
// turning towards a target on the ground plane. Each step uses this frame's time, so call it once a frame.
// Call InitializeInputManager() and then InitializeJoystick() before the first joystick step; until then a
// joystick step fails with a null-reference error.
#include "Framework/Singletons/Singleton.h"
#include "Managers/InputManager.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/Transform.h"
#include "Platform/UI/Joystick.h"

class MMovement : public Velmora::Utilities::Singleton<MMovement> {
public:
    void InitializeInputManager();
    void InitializeJoystick();

    // Moves `_transform` in world space by (h, 0, v) * sped * frame time, whatever its rotation.
    void MoveTranslate(Engine::Transform& _transform, float sped);
    // Turns `_transform` towards `target` about the world up axis, by frame time * smooth of the way.
    void FaceTarget(Engine::Transform& _transform, const Engine::Transform& target, float smooth);

    // The turn behind both toolboxes' FaceTarget. The height difference is ignored; a target straight above,
    // below or at the same place gives no direction on the ground, so the rotation is kept.
    static void TurnTowardsOnGround(Engine::Transform& _transform, const Engine::Transform& target,
                                    float smooth);

private:
    Engine::Ref<Velmora::Managers::InputManager> inputManager;
    Engine::Ref<Engine::Joystick> joystick;
};
