#pragma once
// A wheeled vehicle for test scenes: "Vertical" drives the motor axles, "Horizontal" steers the steering
// axles, "Jump" brakes every wheel; the wheel objects follow their colliders.
//   {"type": "CarController", "fields": {"maxMotorTorque": 400, "maxSteeringAngle": 30, "truck_Infos": [
//     {"leftWheel": {"ref": 11}, "rightWheel": {"ref": 12}, "leftWheelMesh": {"ref": 13},
//      "rightWheelMesh": {"ref": 14}, "steering": true}]}}
#include <vector>

#include "Gameplay/Kit/Dot_Truck.h"
#include "Platform/Scene/ScriptComponent.h"

class CarController : public Engine::ScriptComponent {
public:
    std::vector<Dot_Truck> truck_Infos;
    float maxMotorTorque = 0;
    float maxSteeringAngle = 0;

    // A "Jump" value at or below this is taken for a resting control, not a touch of the brake.
    static constexpr float BrakeThreshold = 0.001f;

protected:
    void OnValidate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void WarnWithoutAxles() const;
    static void ShowWheel(const Engine::WheelCollider& wheel, Engine::SceneObject& shown);
};
