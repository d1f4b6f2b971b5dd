#pragma once
// How a kit controller moves its object each frame.

enum class MovementType : int { moveWithJoystick = 0, moveForward = 1 };
