#pragma once
// A mouse-look for test scenes: the mouse turns the object about its starting pose, on both axes (eased,
// optionally only while `OnClickKey` is held) or on one (at once), within the angle limits. Left Shift
// fires a test ball along its forward.
//   {"type": "MouseLook", "fields": {"axes": "MouseX", "sensitivityX": 10}}
#include "Platform/Input/MouseButton.h"
#include "Platform/Math/Quat.h"
#include "Platform/Scene/ScriptComponent.h"

class MouseLook : public Engine::ScriptComponent {
public:
    enum class RotationAxes : int { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    bool OnClick = false;
    bool HideCursor = false;
    Engine::MouseButton OnClickKey = Engine::MouseButton::Middle;
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15;
    float sensitivityY = 15;
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;
    float maximumY = 60;
    float rotationX = 0;
    float rotationY = 0;
    Engine::Quat originalRotation;
    Engine::Quat rotToRotate;

    // As OrbitalCamera::ClampAngle.
    static float ClampAngle(float angle, float min, float max);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void LookBothWays();
    void LookSideways();
    void LookUpAndDown();
};
