#pragma once
// An SDL window with an OpenGL ES 3.0 context: a real, resizable, high-DPI aware window, or an invisible
// one on SDL's offscreen driver (EGL without a display), for headless rendering and tests.
#include <array>
#include <memory>
#include <string>

struct SDL_Window;

namespace Engine {

class GlContext {
public:
    struct Options {
        bool offscreen = false;
        int width = 540;
        int height = 960;
        const char* title = "Velmora";
    };

    // nullptr with `error` saying what was missing (no display, no EGL, no GLES 3.0 driver).
    static std::unique_ptr<GlContext> Create(const Options& options, std::string* error);
    // SDL's video with the hints every surface here wants, on a display that can show what is asked (false,
    // with `error`, where it cannot). Create starts it too; a caller may start it first, on its own thread
    // while no other runs (on X11 it may start a session bus with fork(), which is safe only then), and
    // stops it with StopVideo once the context it opened elsewhere has been made.
    static bool StartVideo(bool offscreen, std::string* error);
    static void StopVideo();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* Window() const { return _window; }
    // SDL's GL context handle, for tools that draw into it too (the inspector).
    void* NativeContext() const { return _context; }
    bool Offscreen() const { return _offscreen; }
    // The drawable in pixels, which differs from the window size on high-DPI screens.
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // Shows the frame. Offscreen, where no display holds frames back, it first waits until the GPU has
    // finished the frame before last, so queued driver work (and the memory it holds) cannot pile up.
    void Present();
    // 1 waits for the display's refresh, 0 does not; false when the driver refuses.
    bool SetSwapInterval(int interval);
    // The context is current on the thread that made it. A context opened on another thread is released
    // there (with what SDL keeps for that thread) and made current where it is used from then on; false
    // (with SDL's reason) when that fails.
    bool ReleaseCurrent(std::string* error);
    bool MakeCurrent(std::string* error);

private:
    GlContext() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
    bool _videoStarted = false;
    // Offscreen: a fence after each of the last frames, oldest first to wait on (GLsync handles).
    static constexpr size_t FramesInFlight = 2;
    std::array<void*, FramesInFlight> _frameFences{};
    size_t _nextFence = 0;
};

} // namespace Engine
