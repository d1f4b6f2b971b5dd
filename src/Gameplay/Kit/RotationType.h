#pragma once
// How a kit controller turns its object each frame.

enum class RotationType : int { rotateWithJoystick = 0, rotateWithTouch = 1 };
