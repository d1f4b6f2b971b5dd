/*
 * Registers the text names and numbers of the two rotation modes.
 */
#include "Gameplay/Kit/RotationType.h"

#include "Platform/Content/EnumRegistry.h"

VELMORA_ENUM(RotationType, {{"rotateWithJoystick", 0}, {"rotateWithTouch", 1}});
