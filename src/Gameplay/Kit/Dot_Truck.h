#pragma once
// One axle of a CarController: its two wheel colliders, the objects that show them, and whether the axle
// drives, steers, and steers the other way (a rear axle that turns against the front).
#include "Platform/Content/Record.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Physics/WheelCollider.h"
#include "Platform/Scene/SceneObject.h"

struct Dot_Truck {
    VELMORA_RECORD;
    Engine::Ref<Engine::WheelCollider> leftWheel;
    Engine::Ref<Engine::WheelCollider> rightWheel;
    Engine::Ref<Engine::SceneObject> leftWheelMesh;
    Engine::Ref<Engine::SceneObject> rightWheelMesh;
    bool motor = false;
    bool steering = false;
    bool reverseTurn = false;
};
