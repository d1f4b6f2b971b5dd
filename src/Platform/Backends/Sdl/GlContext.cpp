/*
 * Opens an OpenGL ES 3.0 window or hidden offscreen surface through SDL and owns the context made
 * for it. Create starts video, opens the window and makes the context in that order; the
 * destructor undoes whatever part was reached, backwards. To move the context to another thread,
 * ReleaseCurrent runs on the old one before MakeCurrent on the new.
 */
#include "Platform/Backends/Sdl/GlContext.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstring>

#include "Platform/Backends/Sdl/DriverLibraries.h"

namespace Engine {

bool GlContext::StartVideo(bool offscreen, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    // GLES through EGL everywhere, so the same libGLESv2 calls serve windows and offscreen surfaces.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // SDL counts these starts, so each successful one needs its own StopVideo before video really
    // shuts down.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot start SDL video: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a display SDL falls back to its offscreen or dummy drivers; a window there would be invisible.
    if (!offscreen && driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or unreachable); "
                    "run with --headless");
    }
    return true;
}

void GlContext::StopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<GlContext> GlContext::Create(const Options& options, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return nullptr;
    };
    std::unique_ptr<GlContext> context(new GlContext());
    context->_offscreen = options.offscreen;
    if (!StartVideo(options.offscreen, error)) return nullptr;
    // Set only after a successful start, so the destructor of a half-made context does not stop
    // video it never started.
    context->_videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();

    // SDL keeps attributes between windows and reads them when a window is created, so they are
    // reset and set before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    context->_window = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!context->_window)
        return fail(std::string("cannot open a ") + (options.offscreen ? "offscreen surface" : "window") +
                    " on '" + (driver ? driver : "?") + "': " + SDL_GetError());
    context->_context = SDL_GL_CreateContext(context->_window);
    if (!context->_context)
        return fail(std::string("no OpenGL ES 3.0 context (is Mesa's EGL installed?): ") + SDL_GetError());
    DriverLibraries::KeepLoaded();
    return context;
}

GlContext::~GlContext() {
    // Deleting a fence needs this context current on the calling thread, so the fences go before
    // the context itself.
    if (_context)
        for (void* fence : _frameFences)
            if (fence) glDeleteSync(static_cast<GLsync>(fence));
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) StopVideo();
}

// Pixels, whereas WindowSize gives screen units: on a display scaled by 2, a window 800 units wide
// can be 1600 pixels wide.
void GlContext::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GlContext::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
}

void GlContext::Present() {
    SDL_GL_SwapWindow(_window);
    if (!_offscreen) return;
    // The slot holds the fence set FramesInFlight presents ago, or null in the first round.
    // Waiting on it keeps the CPU from running further ahead of the GPU; with 2 slots, the third
    // present would wait for the first. The wait gives up after a second, and the fence is
    // replaced either way.
    void*& fence = _frameFences[_nextFence];
    if (fence) {
        constexpr GLuint64 OneSecond = 1'000'000'000;
        glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, OneSecond);
        glDeleteSync(static_cast<GLsync>(fence));
    }
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    _nextFence = (_nextFence + 1) % FramesInFlight;
}

bool GlContext::ReleaseCurrent(std::string* error) {
    const bool released = SDL_GL_MakeCurrent(_window, nullptr) == 0;
    // The error text is read before SDL_TLSCleanup, which frees what SDL holds of it for this
    // thread.
    if (!released && error) *error = std::string("cannot release the OpenGL ES context: ") + SDL_GetError();
    // What SDL keeps for this thread (its current context, its last error) is freed only with threads SDL
    // made itself; the thread that opened the window lets go of it here.
    SDL_TLSCleanup();
    return released;
}

bool GlContext::MakeCurrent(std::string* error) {
    if (SDL_GL_MakeCurrent(_window, _context) == 0) return true;
    if (error) *error = std::string("cannot make the OpenGL ES context current: ") + SDL_GetError();
    return false;
}

bool GlContext::SetSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

} // namespace Engine
