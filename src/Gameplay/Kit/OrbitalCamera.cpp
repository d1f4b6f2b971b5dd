/*
 * Keeps a yaw, a pitch and a distance, and derives from them the pose the camera should have
 * around its target. The first frame settles the target and reads the starting angles from the
 * camera's own rotation. After that, either the after-frame or the physics callback drives
 * Orbit(), never both, as `UsingRigidbody` decides. Orbit() updates the angles, lets Zoom() update
 * the distance, and then blends the camera towards the resulting pose.
 */
#include "Gameplay/Kit/OrbitalCamera.h"

#include "Gameplay/Kit/TestProjectile.h"
#include "Platform/Content/EnumRegistry.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Math/Quat.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Runtime/World.h"

using Engine::Input;
using Engine::Quat;
using Engine::Vec3;
using Engine::Scalar::Clamp;
using Engine::Scalar::Clamp01;

namespace {

constexpr float InputScale = 0.02f;
constexpr float PlainZoomStep = 5;
constexpr float SmartZoomMin = 1.1f;
constexpr float SmartZoomMax = 5;
constexpr float ProjectileScale = 1.0f / 6;
constexpr float ProjectileForce = 1000;
constexpr float ProjectileLifetime = 5;

// Euler angles read back in 0..360; a camera looking slightly up (350) means -10, not a pitch far past the
// upper limit.
float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

} // namespace

float OrbitalCamera::ClampAngle(float angle, float min, float max) {
    // Takes off one turn at most: 370 becomes 10, but 800 becomes 440 and is then clamped to max.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Clamp(angle, min, max);
}

void OrbitalCamera::OnFirstFrame() {
    if (!target) {
        // An unset target falls back to the scene's named centre object, or to a new object if
        // there is none.
        if (Engine::SceneObject* centre = Engine::World::Current().FindObject("Center_Camera"))
            target = &centre->transform();
        else
            target = &Engine::SceneObject::Create("CamCenter")->transform();
    }
    const Vec3 angles = transform().EulerAngles();
    // x holds yaw, which is the rotation about the y axis, and y holds pitch, so the two cross
    // over here.
    x = Signed(angles.y);
    y = Signed(angles.x);
}

void OrbitalCamera::OnAfterFrame() {
    if (AllowShooting && Input::GetKeyDown(Engine::KeyCode::Space))
        TestProjectile::Launch(transform().Position() + transform().Forward(), ProjectileScale,
                               transform().Forward() * ProjectileForce, ProjectileLifetime);
    if (!UsingRigidbody && target) Orbit(Mode::Frame);
}

void OrbitalCamera::OnPhysicsStep() {
    if (UsingRigidbody && target) Orbit(Mode::Physics);
}

void OrbitalCamera::Orbit(Mode mode) {
    if (!UseInput || Input::GetMouseButton(MoveInput)) {
        // Yaw also scales with distance. At the default speeds and distance 5, one unit of mouse
        // axis turns 15 * 5 * 0.02 = 1.5 degrees sideways and 100 * 0.02 = 2 degrees in pitch.
        x += Input::GetAxis("Mouse X") * xSpeed * distance * InputScale;
        y -= Input::GetAxis("Mouse Y") * ySpeed * InputScale;
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const Quat rotation = Quat::Euler(y, x, 0);
    // Has to come before the position is worked out, which uses the distance set here.
    Zoom(mode);
    // Steps back from the target along the wanted view direction, so the camera faces the target
    // once the blend completes.
    const Vec3 position = target->Position() + rotation * Vec3{0, 0, -distance};

    Engine::Transform& self = transform();
    const float blend = Clamp01(SmoothSpeed);
    self.SetRotation(Quat::Lerp(self.Rotation(), rotation, blend));
    self.SetPosition(self.Position() + (position - self.Position()) * blend);
}

void OrbitalCamera::Zoom(Mode mode) {
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (mode == Mode::Frame && SmartZoom) {
        // Returning here leaves an authored distance outside the smart range untouched until the
        // first scroll.
        if (wheel == 0) return;
        const float current = Vec3::Distance(transform().Position(), target->Position());
        // Uses the measured gap, which can lag behind `distance` during a blend. At 2 units, a
        // wheel value of 0.1 and multiplier 0.2 change it by 0.1 * 8 * 0.2 = 0.16.
        distance = Clamp(distance - wheel * current * current * current * SmartZoomSpeedMultiplier,
                         SmartZoomMin, SmartZoomMax);
        return;
    }
    // Physics steps zoom this way even with `SmartZoom` set.
    distance = Clamp(distance - PlainZoomStep * wheel, distanceMin, distanceMax);
}

VELMORA_REGISTER(OrbitalCamera) {
    type.Base<Engine::ScriptComponent>()
        .Field("target", &OrbitalCamera::target)
        .Field("distance", &OrbitalCamera::distance)
        .Field("xSpeed", &OrbitalCamera::xSpeed)
        .Field("ySpeed", &OrbitalCamera::ySpeed)
        .Field("yMinLimit", &OrbitalCamera::yMinLimit)
        .Field("yMaxLimit", &OrbitalCamera::yMaxLimit)
        .Field("distanceMin", &OrbitalCamera::distanceMin)
        .Field("distanceMax", &OrbitalCamera::distanceMax)
        .Field("SmoothSpeed", &OrbitalCamera::SmoothSpeed)
        .Field("UseInput", &OrbitalCamera::UseInput)
        .Field("MoveInput", &OrbitalCamera::MoveInput)
        .Field("UsingRigidbody", &OrbitalCamera::UsingRigidbody)
        .Field("AllowShooting", &OrbitalCamera::AllowShooting)
        .Field("SmartZoom", &OrbitalCamera::SmartZoom)
        .Field("SmartZoomSpeedMultiplier", &OrbitalCamera::SmartZoomSpeedMultiplier);
}
