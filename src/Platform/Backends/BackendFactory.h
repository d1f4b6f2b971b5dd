#pragma once
// The one place that picks a backend: a window, an offscreen surface, none (headless) or, in the browser, the
// page's canvas. A backend is a folder under Backends and one row in the factory's table.
#include <memory>
#include <string>

#include "Platform/Runtime/Backend.h"
#include "Platform/Runtime/BackendRequest.h"
#include "Platform/Runtime/PlayerLoop.h"

namespace Engine {

class SurfaceBackend;

struct MadeBackend {
    // "window", "offscreen", "headless" or "web": the row that served the request.
    const char* name = "";
    // Null when it could not be made; `error` then says why.
    std::unique_ptr<Backend> backend;
    // The backend itself when it shows a picture, else null.
    SurfaceBackend* surface = nullptr;
    // Runs the player loop the way this platform drives frames (the browser calls each frame itself).
    PlayerLoopResult (*runLoop)(Backend& backend, World& world, uint64_t maxFrames) = &PlayerLoop::Run;
    std::string error;
};

class BackendFactory {
public:
    // The first backend of this build that serves `request`.
    static MadeBackend Create(const BackendRequest& request);
    // Whether that backend may open on a thread of its own (a desktop window or offscreen surface; not the
    // page, which has no threads, nor the headless backend, which has nothing to open).
    static bool OpensInBackground(const BackendRequest& request);
    // Before such a backend opens on another thread: starts on the calling thread what may only start while
    // the process runs one thread (SDL's video, which on X11 may fork() to start a session bus); false, with
    // `error` saying why, when it cannot (the backend could not open either). Stopped once it has opened.
    static bool StartOpeningHere(const BackendRequest& request, std::string* error);
    static void StopOpeningHere(const BackendRequest& request);
};

} // namespace Engine
