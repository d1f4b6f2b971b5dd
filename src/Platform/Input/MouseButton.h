#pragma once

namespace Engine {

// The mouse buttons, numbered as Input::GetMouseButton takes them; content names them "Left", "Right" and
// "Middle".
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

} // namespace Engine
