/*
 * Turns the input axes into one step per frame and then applies it in one of two ways: straight to
 * the transform when flying, or through the rigid body's transform on foot. moveDirection is both
 * the step and the memory of its vertical part.
 */
#include "Gameplay/Kit/FpsMovement.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/Transform.h"

using Engine::Input;
using Engine::KeyCode;

namespace {
const Engine::Vec3 HopForce{0, 200, 0};
}

void FpsMovement::OnFirstFrame() {
    moveDirection = transform().Position();
}

void FpsMovement::OnFrame() {
    const float step = speed * Engine::Time::DeltaTime();
    // At speed 6 and a frame of 0.02 s the step is 0.12, so for an upright object a carried y of 1
    // comes out as 0.12.
    moveDirection = transform().TransformDirection(
                        {Input::GetAxis("Horizontal"), moveDirection.y, Input::GetAxis("Vertical")}) *
                    step;
    if (fly) {
        // Added after the turn into world space, so climbing goes along world up however the
        // object is tilted.
        if (Input::GetKey(KeyCode::Space)) moveDirection.y += step;
        if (Input::GetKey(KeyCode::C)) moveDirection.y -= step;
        transform().SetPosition(transform().Position() + moveDirection);
        return;
    }
    // The body is used without a check, so walking needs a Rigidbody on this object; flying has
    // returned before this.
    const Engine::Ref<Engine::Rigidbody> body = GetComponent<Engine::Rigidbody>();
    if (Input::GetKeyDown(KeyCode::Space)) body->AddForce(HopForce);
    // Moving a dynamic body's transform places the body there at the next physics step.
    body->transform().SetPosition(body->transform().Position() + moveDirection);
}

VELMORA_REGISTER(FpsMovement) {
    type.Base<Engine::ScriptComponent>()
        .Field("speed", &FpsMovement::speed)
        .Field("moveDirection", &FpsMovement::moveDirection)
        .Field("fly", &FpsMovement::fly);
}
