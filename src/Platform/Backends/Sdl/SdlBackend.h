#pragma once
// The desktop backend: an SDL window with a GLES 3.0 context, or SDL's offscreen driver for rendering without
// a display. Turns SDL's touch, mouse, keyboard and controller events into input events (pixels, origin at
// the bottom-left), paces windowed frames by Application::TargetFrameRate and presents them.
//
// In the browser the same backend runs on SDL's Emscripten driver (Backends/Web/WebBackend).
//
// On a machine without a touch screen, dragging with the left mouse button is also reported as finger 0
// (as a device simulator does) and touch counts as supported; the mouse events are reported as well. Mouse
// events that SDL makes up from real touches are dropped, so a touch is never seen twice.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include "Platform/Backends/Sdl/SdlRumble.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Runtime/BackendRequest.h"
#include "Platform/Backends/Sdl/GlContext.h"
#include "Platform/Backends/SurfaceBackend.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Runtime/FramePacer.h"

#ifdef VELMORA_INSPECTOR
#include "Platform/Inspector/InspectorOverlay.h"
#endif

namespace Engine {

class HapticsBackend;
class InputSystem;

class SdlBackend : public SurfaceBackend {
public:
    struct Options {
        bool offscreen = false;
        int width = 540;
        int height = 960;
        // Offscreen runs advance by this fixed step, as headless runs do; windows measure real time.
        float offscreenFrameTime = 1.0f / 60.0f;
        // Report left-button drags as finger 0 when there is no touch screen.
        bool mouseAsTouch = true;
        // False: frames are shown as soon as they are done until StartPacing, so that a start-up whose
        // first frames nobody can play yet (splash, loading) is not stretched to the frame rate.
        bool paceFromFirstFrame = true;
        // True where the host calls each frame at the display's refresh itself (a browser): the backend then
        // neither waits nor changes the swap interval, either of which would stall the host.
        bool hostPacesFrames = false;
    };

    // nullptr with `error` saying why no GL context could be made.
    static std::unique_ptr<SdlBackend> Create(const Options& options, std::string* error);
    // A window, or an offscreen surface when the request has no window.
    static std::unique_ptr<SdlBackend> Create(const BackendRequest& request, std::string* error);
    // SDL's video for the request's window or offscreen surface, started ahead of Create (GlContext::StartVideo).
    static bool StartVideo(const BackendRequest& request, std::string* error) {
        return GlContext::StartVideo(!request.window, error);
    }
    static void StopVideo() { GlContext::StopVideo(); }
    ~SdlBackend() override;

    std::unique_ptr<Renderer> MakeRenderer() override;
    using SurfaceBackend::AttachRenderer;
    Renderer& AttachRenderer(World& world, std::unique_ptr<Renderer> renderer) override;
    bool ReleaseContext(std::string* error) override { return _context->ReleaseCurrent(error); }
    bool TakeContext(std::string* error) override { return _context->MakeCurrent(error); }
    void ContinueAfter(uint64_t frames, float secondsSinceFrameStart) override;
    void RequestScreenshot(std::filesystem::path file, uint64_t frame) override;
    bool ScreenshotWritten() const override { return _screenshotWritten; }
    const std::string& ScreenshotError() const { return _screenshotError; }

    bool PumpEvents(World& world) override;
    float NextFrameTime() override;
    void EndFrame(World& world) override;
    bool TouchSupported() const override;

    // Windowed frames from here on keep to Application::TargetFrameRate.
    void StartPacing() override { _pacing = true; }

    uint64_t FramesRun() const { return _framesRun; }
    const GlContext& Context() const { return *_context; }

#ifdef VELMORA_INSPECTOR
    // The development inspector over this surface (F1 or a three-finger tap toggles it), made on first use.
    InspectorOverlay& Inspector() override;
#endif

protected:
    // nullptr with `error` saying why.
    static std::unique_ptr<GlContext> MakeContext(const Options& options, std::string* error);
    SdlBackend(std::unique_ptr<GlContext> context, const Options& options);
    // What this platform vibrates: the connected controllers' rumble unless overridden.
    virtual std::unique_ptr<HapticsBackend> MakeVibration();

private:
    void Translate(const SDL_Event& event, InputSystem& input);
    void TranslateMouse(const SDL_Event& event, InputSystem& input);
    void TranslateFinger(const SDL_Event& event, InputSystem& input);
    void UpdateSurfaceSize(InputSystem& input);
    Vec2 WindowPointToPixels(int x, int y) const;
    int FingerSlot(SDL_FingerID finger, bool claim);
    void PaceFrame();

    std::unique_ptr<GlContext> _context;
    Options _options;
    Renderer* _renderer = nullptr;
    int _drawableWidth = 0, _drawableHeight = 0;
    int _windowWidth = 0, _windowHeight = 0;
    bool _controllersStarted = false;
    std::array<SDL_GameController*, 4> _controllers{};
    SdlRumble _rumble{_controllers};
    std::array<SDL_FingerID, 10> _fingers{};
    std::array<bool, 10> _fingerUsed{};
    bool _mouseTouching = false;
    bool _pacing = true;
    uint64_t _framesRun = 0;
    uint64_t _frameStart = 0;
    uint64_t _lastFrameStart = 0;
    int _pacedRate = 0;
    FramePacer _pacer;
    std::filesystem::path _screenshotFile;
    uint64_t _screenshotFrame = 0;
    bool _screenshotWritten = false;
    std::string _screenshotError;
    float _lastFrameSeconds = 0;
#ifdef VELMORA_INSPECTOR
    std::unique_ptr<InspectorOverlay> _inspector;
#endif
};

} // namespace Engine
