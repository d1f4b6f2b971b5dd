/*
 * Moves and turns transforms passed in by the caller, one step per call, scaled by frame time. The
 * joystick step relies on two set-up calls made in order. The ground turn is static and needs
 * neither.
 */
#include "Gameplay/Kit/MMovement.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Quat.h"
#include "Platform/Runtime/Time.h"

using Engine::Quat;
using Engine::Vec3;

void MMovement::InitializeInputManager() {
    inputManager = &Velmora::Managers::InputManager::Instance();
}

// Reads through the reference that InitializeInputManager() stored, so it has to run second.
void MMovement::InitializeJoystick() {
    joystick = inputManager->joystick;
}

void MMovement::MoveTranslate(Engine::Transform& _transform, float sped) {
    // With sped 4 and a 0.02 s frame, a full push right moves 0.08 units along world x.
    const float step = sped * Engine::Time::DeltaTime();
    _transform.SetPosition(_transform.Position() +
                           Vec3{joystick->Horizontal() * step, 0, joystick->Vertical() * step});
}

void MMovement::FaceTarget(Engine::Transform& _transform, const Engine::Transform& target, float smooth) {
    TurnTowardsOnGround(_transform, target, smooth);
}

void MMovement::TurnTowardsOnGround(Engine::Transform& _transform, const Engine::Transform& target,
                                    float smooth) {
    Vec3 offset = target.Position() - _transform.Position();
    offset.y = 0;
    const Vec3 direction = offset.Normalized();
    if (direction == Vec3::Zero()) return;
    // World rotation rather than local, so that a child of a turned parent still ends up facing the target.
    const Quat goal = Quat::LookRotation(direction, Vec3::Up());
    // With smooth 5 and a 0.02 s frame, this covers a tenth of the remaining turn.
    _transform.SetRotation(Quat::Lerp(_transform.Rotation(), goal, Engine::Time::DeltaTime() * smooth));
}

VELMORA_REGISTER(MMovement) {
    type.Base<Engine::ScriptComponent>()
        .Method<&MMovement::InitializeInputManager>("InitializeInputManager")
        .Method<&MMovement::InitializeJoystick>("InitializeJoystick");
}
