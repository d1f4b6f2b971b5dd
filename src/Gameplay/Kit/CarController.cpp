/*
 * Reads three input axes into one motor torque, one steering angle and one brake torque per frame,
 * gives them to the axles, and copies each wheel collider's pose onto the object that shows it. An
 * empty axle list is only warned about, and the loop then has nothing to do.
 */
#include "Gameplay/Kit/CarController.h"

#include <cmath>

#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Log/Log.h"
#include "Platform/Scene/Transform.h"

void CarController::OnValidate() {
    WarnWithoutAxles();
}

void CarController::OnFirstFrame() {
    WarnWithoutAxles();
}

void CarController::WarnWithoutAxles() const {
    if (truck_Infos.empty())
        Engine::Log::Warning("{}: truck_Infos lists no axle; the car cannot move", Describe());
}

void CarController::OnFrame() {
    float motorTorque = maxMotorTorque * Engine::Input::GetAxis("Vertical");
    const float steering = maxSteeringAngle * Engine::Input::GetAxis("Horizontal");
    float brakeTorque = 0;
    if (std::abs(Engine::Input::GetAxis("Jump")) > BrakeThreshold) {
        brakeTorque = maxMotorTorque;
        // Braking wins over driving: without this the motor wheels would go on pulling against the
        // brake.
        motorTorque = 0;
    }
    for (const Dot_Truck& axle : truck_Infos) {
        // An axle with reverseTurn gets the opposite angle: -30 where the others get 30.
        if (axle.steering)
            axle.leftWheel->steerAngle = axle.rightWheel->steerAngle =
                axle.reverseTurn ? -steering : steering;
        if (axle.motor) axle.leftWheel->motorTorque = axle.rightWheel->motorTorque = motorTorque;
        // Written every frame, zero included, so letting go of the brake frees the wheels.
        axle.leftWheel->brakeTorque = axle.rightWheel->brakeTorque = brakeTorque;
        ShowWheel(*axle.leftWheel, *axle.leftWheelMesh);
        ShowWheel(*axle.rightWheel, *axle.rightWheelMesh);
    }
}

void CarController::ShowWheel(const Engine::WheelCollider& wheel, Engine::SceneObject& shown) {
    Engine::Vec3 position;
    Engine::Quat rotation;
    wheel.GetWorldPose(position, rotation);
    shown.transform().SetPositionAndRotation(position, rotation);
}

VELMORA_REGISTER(CarController) {
    type.Base<Engine::ScriptComponent>()
        .Field("truck_Infos", &CarController::truck_Infos)
        .Field("maxMotorTorque", &CarController::maxMotorTorque)
        .Field("maxSteeringAngle", &CarController::maxSteeringAngle);
}
