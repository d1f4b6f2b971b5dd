/*
 * Gives content a name for each movement mode.
 */
#include "Gameplay/Kit/MovementType.h"

#include "Platform/Content/EnumRegistry.h"

VELMORA_ENUM(MovementType, {{"moveWithJoystick", 0}, {"moveForward", 1}});
