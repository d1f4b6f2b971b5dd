/*
 * Turns transforms passed in by the caller, from the stick, the finger or a target's position. The
 * stick sets the yaw outright, while the other two close part of the gap on each call. The input
 * manager must be stored before the joystick is read from it.
 */
#include "Gameplay/Kit/MRotation.h"

#include <cmath>

#include "Gameplay/Kit/MMovement.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Math/Quat.h"
#include "Platform/Runtime/Time.h"

using Engine::Quat;
using Engine::Vec3;

namespace {
constexpr float DegreesPerRadian = 57.29578f;
}

void MRotation::InitializeInputManager() {
    inputManager = &Velmora::Managers::InputManager::Instance();
}

void MRotation::InitializeJoystick() {
    joystick = inputManager->joystick;
}

void MRotation::RotateWithJoystick(Engine::Transform& _transform) {
    // Horizontal goes first so that the angle is measured from forward: (1, 0) gives 90 and (0, 1)
    // gives 0.
    const float yaw = std::atan2(joystick->Horizontal(), joystick->Vertical()) * DegreesPerRadian;
    _transform.SetEulerAngles({0, yaw, 0});
}

void MRotation::RotateWithTouch(Engine::Transform& _transform, float smooth) {
    const Engine::Vec2 movement = inputManager->TouchDelta();
    const float angle = std::atan2(movement.y, movement.x) * DegreesPerRadian - 90;
    // Turning about Down flips the sign: a swipe right gives 0 - 90 = -90, which is yaw +90.
    const Quat goal = Quat::AngleAxis(angle, Vec3::Down());
    // World rotation rather than local, so that a child of a turned parent still ends up at the goal yaw.
    _transform.SetRotation(Quat::Slerp(_transform.Rotation(), goal, Engine::Time::DeltaTime() * smooth));
}

void MRotation::FaceTarget(Engine::Transform& _transform, const Engine::Transform& target, float smooth) {
    MMovement::TurnTowardsOnGround(_transform, target, smooth);
}

VELMORA_REGISTER(MRotation) {
    type.Base<Engine::ScriptComponent>()
        .Method<&MRotation::InitializeInputManager>("InitializeInputManager")
        .Method<&MRotation::InitializeJoystick>("InitializeJoystick");
}
