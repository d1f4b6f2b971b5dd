#pragma once
// Puts the inspector over the game in a window: Dear ImGui with its SDL2 and OpenGL ES 3 backends, toggled by
// F1 or a three-finger tap. While open it takes the pointer and keys it is using; while closed it sees events
// only to notice the toggle, and draws nothing. Development builds on the desktop only.
#include <memory>

#include "Platform/Inspector/Inspector.h"

union SDL_Event;
struct SDL_Window;

namespace Engine {

class InspectorOverlay {
public:
    InspectorOverlay(SDL_Window* window, void* glContext);
    ~InspectorOverlay();
    InspectorOverlay(const InspectorOverlay&) = delete;
    InspectorOverlay& operator=(const InspectorOverlay&) = delete;

    // True when the event was the inspector's (the game should not see it).
    bool ProcessEvent(const SDL_Event& event);
    // After the game's frame is rendered, before it is presented.
    void Draw(World& world, float frameSeconds);

    bool IsOpen() const { return _open; }
    void SetOpen(bool open);
    Inspector& Panels() { return _inspector; }

private:
    Inspector _inspector;
    bool _open = false;
    int _fingersDown = 0;
    bool _started = false;
};

} // namespace Engine
