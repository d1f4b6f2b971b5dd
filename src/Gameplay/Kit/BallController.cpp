/*
 * Turns the input axes into a torque on the body each frame, relative to the way the main camera
 * faces, and adds an upward force on a mouse press.
 */
#include "Gameplay/Kit/BallController.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Scene/Transform.h"

using Engine::Input;

namespace {
const Engine::Vec3 HopForce{0, 200, 0};
}

void BallController::OnFrame() {
    const Engine::Transform& view = Engine::Camera::Main()->transform();
    // A torque about the camera's right axis rolls the ball along the camera's forward.
    const Engine::Vec3 axis =
        view.TransformDirection({Input::GetAxis("Vertical"), 0, -Input::GetAxis("Horizontal")});
    // The axis isn't normalized: inputs of 1 on both axes give about 1.41 times the torque of one.
    rigid->AddTorque(axis * speed);
    if (Input::GetMouseButtonDown(0)) rigid->AddForce(HopForce);
}

VELMORA_REGISTER(BallController) {
    type.Base<Engine::ScriptComponent>()
        .Field("rigid", &BallController::rigid)
        .Field("speed", &BallController::speed);
}
