#pragma once
// An orbit camera: the mouse turns it around its target (always, or while `MoveInput` is held) between two
// pitch limits, the scroll wheel zooms (by a fixed step, or in proportion to the cube of the distance with
// `SmartZoom`), and the camera blends towards the wanted pose by `SmoothSpeed` of the way per step: after
// every frame, or in every physics step with `UsingRigidbody`. The space bar fires a test ball when
// `AllowShooting` is set.
//   {"type": "OrbitalCamera", "fields": {"target": {"ref": 4}, "distance": 6, "UseInput": false}}
#include "Platform/Input/MouseButton.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

class OrbitalCamera : public Engine::ScriptComponent {
public:
    Engine::Ref<Engine::Transform> target;
    float distance = 5;
    float xSpeed = 15;
    float ySpeed = 100;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float distanceMin = 0.5f;
    float distanceMax = 15;
    float SmoothSpeed = 0.2f;
    bool UseInput = true;
    Engine::MouseButton MoveInput = Engine::MouseButton::Right;
    bool UsingRigidbody = false;
    bool AllowShooting = false;
    bool SmartZoom = false;
    float SmartZoomSpeedMultiplier = 0.2f;

    void SwitchTarget(const Engine::Ref<Engine::Transform>& t) { target = t; }

    // Brings an angle below -360 or above 360 back by one turn, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;
    void OnPhysicsStep() override;

private:
    enum class Mode { Frame, Physics };
    void Orbit(Mode mode);
    void Zoom(Mode mode);

    // Yaw and pitch, degrees.
    float x = 0;
    float y = 0;
};
