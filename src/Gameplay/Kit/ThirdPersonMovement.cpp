/*
 * Walks an object from the "Vertical" axis and matches its animation to the movement. Each frame
 * computes a step along the current forward, picks the idle or walk clip, turns a little towards
 * the camera when walking, then applies the step. The animation is fetched on the first frame and
 * used by the later ones.
 */
#include "Gameplay/Kit/ThirdPersonMovement.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Math/Quat.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Runtime/Time.h"

using Engine::Quat;

namespace {
constexpr float TurnShare = 0.05f;
}

void ThirdPersonMovement::OnFirstFrame() {
    moveDirection = transform().Position();
    // Replaces an authored `anim`; the object needs a first child that carries an Animation.
    anim = transform().GetChild(0).GetComponent<Engine::Animation>();
}

void ThirdPersonMovement::OnFrame() {
    const float vertical = Engine::Input::GetAxis("Vertical");
    // At speed 6, full forward and a 0.02 s frame, the step is 0.12 units. It is computed before
    // the turn, so a new heading takes effect on the next frame's step.
    moveDirection = transform().TransformDirection({0, 0, vertical}) * speed * Engine::Time::DeltaTime();
    // Leaves before any clip is chosen, so the clip already playing carries on.
    if (vertical < 0) return;
    if (moveDirection == Engine::Vec3::Zero()) {
        anim->CrossFade(IdleAnim->Name(), CrossFadeSeconds);
    } else {
        anim->CrossFade(WalkingAnim->Name(), CrossFadeSeconds);
        TurnTowardsCamera();
    }
    const Engine::Ref<Engine::Rigidbody> body = GetComponent<Engine::Rigidbody>();
    body->transform().SetPosition(body->transform().Position() + moveDirection);
}

// Each call covers a fixed share of the turn that remains, so turning slows as the heading nears
// the camera's. Mixing components of two rotations breaks unit length, hence the final
// normalising.
void ThirdPersonMovement::TurnTowardsCamera() {
    const Quat current = transform().Rotation();
    const Quat towards = Quat::Lerp(current, Quat::LookRotation(mainCamera->Forward()), TurnShare);
    // Only the turn about the vertical is taken from the blend; an upright walker stays upright.
    transform().SetRotation(Quat{current.x, towards.y, current.z, towards.w}.Normalized());
}

VELMORA_REGISTER(ThirdPersonMovement) {
    type.Base<Engine::ScriptComponent>()
        .Field("mainCamera", &ThirdPersonMovement::mainCamera)
        .Field("speed", &ThirdPersonMovement::speed)
        .Field("moveDirection", &ThirdPersonMovement::moveDirection)
        .Field("WalkingAnim", &ThirdPersonMovement::WalkingAnim)
        .Field("IdleAnim", &ThirdPersonMovement::IdleAnim)
        .Field("anim", &ThirdPersonMovement::anim);
}
