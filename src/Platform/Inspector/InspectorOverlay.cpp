/*
 * Runs the Dear ImGui context that the inspector is drawn with: the constructor creates it and
 * starts the SDL2 and OpenGL backends, ProcessEvent turns SDL events into a toggle or ImGui input,
 * and Draw builds and renders one ImGui frame. Both of those paths stop early unless the overlay
 * is open and its backends started, so after a failed start the toggle still flips but nothing
 * reaches ImGui.
 */
#include "Platform/Inspector/InspectorOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

namespace Engine {

InspectorOverlay::InspectorOverlay(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the inspector is kept between runs.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    _started = ImGui_ImplSDL2_InitForOpenGL(window, glContext) && ImGui_ImplOpenGL3_Init("#version 300 es");
    if (!_started) Log::Error("The inspector cannot start its drawing");
}

InspectorOverlay::~InspectorOverlay() {
    if (_started) {
        // The backends keep their state in the ImGui context, so they stop before it is destroyed.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

// The event log watches only while the inspector is open, so a closed one costs raises nothing.
void InspectorOverlay::SetOpen(bool open) {
    _open = open;
    _inspector.Events().Watch(open);
}

bool InspectorOverlay::ProcessEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
        SetOpen(!_open);
        return true;
    }
    // Counted while closed too, or a tap could not open it. Only the step from two to three
    // toggles; a fourth finger changes nothing.
    if (event.type == SDL_FINGERDOWN && ++_fingersDown == 3) {
        SetOpen(!_open);
        return true;
    }
    if (event.type == SDL_FINGERUP && _fingersDown > 0) --_fingersDown;
    if (!_open || !_started) return false;
    // ImGui sees the event first; the result only tells whether the game should be denied it.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void InspectorOverlay::Draw(World& world, float frameSeconds) {
    if (!_open || !_started) {
        // Closed, it asks the frame for nothing.
        world.measurePhases = false;
        return;
    }
    // Both backends go before ImGui::NewFrame, which reads the display size and input they set.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    _inspector.Draw(world, frameSeconds);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace Engine
