/*
 * Registers an axle's wheel colliders, the objects that show them and its drive and steering
 * switches under the names content uses.
 */
#include "Gameplay/Kit/Dot_Truck.h"

#include "Platform/Content/Reflection.h"

VELMORA_REGISTER(Dot_Truck) {
    type.Field("leftWheel", &Dot_Truck::leftWheel)
        .Field("rightWheel", &Dot_Truck::rightWheel)
        .Field("leftWheelMesh", &Dot_Truck::leftWheelMesh)
        .Field("rightWheelMesh", &Dot_Truck::rightWheelMesh)
        .Field("motor", &Dot_Truck::motor)
        .Field("steering", &Dot_Truck::steering)
        .Field("reverseTurn", &Dot_Truck::reverseTurn);
}
