#pragma once
// SDL's key codes and controller buttons as the engine's KeyCode.
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include "Platform/Input/KeyCode.h"

namespace Engine {

class SdlKeyMap {
public:
    // KeyCode::None for keys the engine does not name.
    static KeyCode FromKeycode(SDL_Keycode key);
    // Controllers steer menus like a keyboard: the d-pad is the arrows, A confirms, B and Start go back.
    static KeyCode FromControllerButton(Uint8 button);
};

} // namespace Engine
