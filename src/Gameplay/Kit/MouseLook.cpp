/*
 * Turns mouse movement into accumulated yaw and pitch angles and applies them on top of the local
 * rotation stored on the first frame. Each frame handles the cursor and the test shot first, then
 * runs the one look method that `axes` selects. The two-axis look eases towards a stored goal,
 * while the single-axis looks set the rotation directly.
 */
#include "Gameplay/Kit/MouseLook.h"

#include "Gameplay/Kit/OrbitalCamera.h"
#include "Gameplay/Kit/TestProjectile.h"
#include "Platform/Content/EnumRegistry.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/Transform.h"

using Engine::Input;
using Engine::Quat;
using Engine::Vec3;

namespace {
constexpr float EasePerSecond = 5;
constexpr float ProjectileScale = 0.2f;
constexpr float ProjectileDistance = 0.5f;
constexpr float ProjectileForce = 1000;
constexpr float ProjectileLifetime = 10;
} // namespace

float MouseLook::ClampAngle(float angle, float min, float max) {
    return OrbitalCamera::ClampAngle(angle, min, max);
}

void MouseLook::OnFirstFrame() {
    // Keeps physics from turning the body, which would compete with the rotation set here. The
    // body is optional.
    if (Engine::Ref<Engine::Rigidbody> body = GetComponent<Engine::Rigidbody>()) body->freezeRotation = true;
    // Every look method builds on this pose, so the angles are offsets from it and rounding does
    // not build up in the rotation itself.
    originalRotation = transform().LocalRotation();
}

void MouseLook::OnFrame() {
    if (HideCursor) {
        Input::SetCursorLockState(Engine::CursorLockMode::Locked);
        Input::SetCursorVisible(false);
    }
    // Runs before the look step, so the ball leaves along the forward the object had at the start
    // of this call.
    if (Input::GetKeyDown(Engine::KeyCode::LeftShift)) {
        const Vec3 forward = transform().Forward();
        TestProjectile::Launch(transform().Position() + forward * ProjectileDistance, ProjectileScale,
                               forward * ProjectileForce, ProjectileLifetime);
    }
    switch (axes) {
    case RotationAxes::MouseXAndY:
        LookBothWays();
        break;
    case RotationAxes::MouseX:
        LookSideways();
        break;
    case RotationAxes::MouseY:
        LookUpAndDown();
        break;
    }
}

void MouseLook::LookBothWays() {
    if (!OnClick || Input::GetMouseButton(OnClickKey)) {
        // With limits of -360 to 360 the yaw wraps instead of stopping: 355 + 15 = 370 becomes 10.
        rotationX = ClampAngle(rotationX + Input::GetAxis("Mouse X") * sensitivityX, minimumX, maximumX);
        rotationY = ClampAngle(rotationY + Input::GetAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
        // Yaw is applied outside pitch, so looking up or down tilts about the already turned
        // sideways axis and adds no roll.
        rotToRotate = originalRotation * Quat::AngleAxis(rotationX, Vec3::Up()) *
                      Quat::AngleAxis(rotationY, Vec3::Left());
    }
    // Eases on towards the last goal even while the input is not read.
    transform().SetLocalRotation(
        Quat::Lerp(transform().LocalRotation(), rotToRotate, Engine::Time::DeltaTime() * EasePerSecond));
}

void MouseLook::LookSideways() {
    rotationX = ClampAngle(rotationX + Input::GetAxis("Mouse X") * sensitivityX, minimumX, maximumX);
    transform().SetLocalRotation(originalRotation * Quat::AngleAxis(rotationX, Vec3::Up()));
}

void MouseLook::LookUpAndDown() {
    rotationY = ClampAngle(rotationY + Input::GetAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
    // A negative angle about Right equals a positive one about Left, so a rising rotationY looks
    // up here just as in LookBothWays().
    transform().SetLocalRotation(originalRotation * Quat::AngleAxis(-rotationY, Vec3::Right()));
}

VELMORA_ENUM(MouseLook::RotationAxes, {{"MouseXAndY", 0}, {"MouseX", 1}, {"MouseY", 2}});

// The angles are registered too, so content can start the look away from the initial pose.
VELMORA_REGISTER(MouseLook) {
    type.Base<Engine::ScriptComponent>()
        .Field("OnClick", &MouseLook::OnClick)
        .Field("HideCursor", &MouseLook::HideCursor)
        .Field("OnClickKey", &MouseLook::OnClickKey)
        .Field("axes", &MouseLook::axes)
        .Field("sensitivityX", &MouseLook::sensitivityX)
        .Field("sensitivityY", &MouseLook::sensitivityY)
        .Field("minimumX", &MouseLook::minimumX)
        .Field("maximumX", &MouseLook::maximumX)
        .Field("minimumY", &MouseLook::minimumY)
        .Field("maximumY", &MouseLook::maximumY)
        .Field("rotationX", &MouseLook::rotationX)
        .Field("rotationY", &MouseLook::rotationY);
}
