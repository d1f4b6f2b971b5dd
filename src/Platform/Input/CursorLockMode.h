#pragma once

namespace Engine {

// What the desktop backend does with the pointer: nothing, hold it in the window's centre, or keep it inside.
enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

} // namespace Engine
