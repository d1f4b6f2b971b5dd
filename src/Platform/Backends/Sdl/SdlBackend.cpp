/*
 * Ties a GlContext surface to a world: SDL events become queued input events, frames are timed,
 * captured and presented. PumpEvents refreshes the surface sizes and then drains SDL's queue
 * through the Translate methods, which use those sizes to turn positions into pixels.
 * NextFrameTime stamps the start of a frame, and EndFrame measures its work from that stamp, so it
 * has to come after it. The frame counter links the two ends: PumpEvents looks one ahead of it for
 * a requested screenshot, and EndFrame raises it before comparing.
 */
#include "Platform/Backends/Sdl/SdlBackend.h"

#include "Platform/Haptics/Haptics.h"

#include <SDL2/SDL.h>

#include "Platform/Backends/Sdl/SdlKeyMap.h"
#include "Platform/Input/InputEvent.h"
#include "Platform/Log/Log.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Rendering/Screenshot.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/World.h"

namespace Engine {
namespace {

InputEvent Event(InputEvent::Type type, int id, Vec2 position) {
    InputEvent event;
    event.type = type;
    event.id = id;
    event.position = position;
    return event;
}

// Left, right and middle become 0, 1 and 2, which is not SDL's own order. The -1 for other buttons
// makes TranslateMouse drop the event.
int MouseButtonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

std::unique_ptr<GlContext> SdlBackend::MakeContext(const Options& options, std::string* error) {
    GlContext::Options contextOptions;
    contextOptions.offscreen = options.offscreen;
    contextOptions.width = options.width;
    contextOptions.height = options.height;
    return GlContext::Create(contextOptions, error);
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options, std::string* error) {
    std::unique_ptr<GlContext> context = MakeContext(options, error);
    if (!context) return nullptr;
    // The constructor is protected, so std::make_unique could not call it.
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(context), options));
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendRequest& request, std::string* error) {
    Options options;
    options.offscreen = !request.window;
    options.width = request.width;
    options.height = request.height;
    options.offscreenFrameTime = request.frameTime;
    options.mouseAsTouch = request.touch;
    options.paceFromFirstFrame = request.paceFromFirstFrame;
    return Create(options, error);
}

// The sizes are read here because MakeRenderer may need them before the first PumpEvents refreshes
// them.
SdlBackend::SdlBackend(std::unique_ptr<GlContext> context, const Options& options)
    : _context(std::move(context)), _options(options), _pacing(options.paceFromFirstFrame) {
    _context->DrawableSize(_drawableWidth, _drawableHeight);
    _context->WindowSize(_windowWidth, _windowHeight);
    // Controllers are devices of the desk, not of an offscreen run.
    if (!options.offscreen) _controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    _lastFrameStart = SDL_GetPerformanceCounter();
    if (!_pacing && !options.offscreen && !options.hostPacesFrames) {
        // Not even the display's refresh holds the first frames back; PaceFrame chooses again once pacing.
        _context->SetSwapInterval(0);
        // Differs from a target of 0, so the first PaceFrame with that target sets the swap
        // interval again. Left at its initial 0, the field would claim that rate was already
        // applied and the interval would stay 0.
        _pacedRate = -1;
    }
}

SdlBackend::~SdlBackend() {
    // Controllers are closed before their subsystem is quit, and both happen before the members,
    // the context among them, are destroyed.
    for (SDL_GameController*& controller : _controllers)
        if (controller) SDL_GameControllerClose(controller);
    // SDL counts subsystem starts, so only a start that succeeded here is undone.
    if (_controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<Renderer> SdlBackend::MakeRenderer() {
    return std::make_unique<Renderer>(_drawableWidth, _drawableHeight);
}

// The world owns the renderer; _renderer is a borrowed pointer that UpdateSurfaceSize uses at each
// pump, so the service must stay in the world while this backend pumps. A Haptics service already
// present is kept and only given this backend's vibration.
Renderer& SdlBackend::AttachRenderer(World& world, std::unique_ptr<Renderer> renderer) {
    _renderer = &world.AddService(std::move(renderer));
    Haptics* haptics = world.FindService<Haptics>();
    if (!haptics) haptics = &world.AddService<Haptics>();
    haptics->SetBackend(MakeVibration());
    return *_renderer;
}

std::unique_ptr<HapticsBackend> SdlBackend::MakeVibration() {
    // Vibration requests of this world rumble the connected controllers.
    return std::make_unique<SdlRumbleBackend>(_rumble);
}

// The number is matched by equality after EndFrame has counted the frame, so it must lie ahead of
// the frames already run: with 10 run, 11 is the earliest that can be written. A new request
// replaces the former one and clears its result.
void SdlBackend::RequestScreenshot(std::filesystem::path file, uint64_t frame) {
    _screenshotFile = std::move(file);
    _screenshotFrame = frame;
    _screenshotWritten = false;
    _screenshotError.clear();
}

// Backdates the last frame's start so that the next measured time covers the gap. With a counter
// of 1,000,000 ticks a second, 0.5 seconds puts the start 500,000 ticks before now. A frame count
// above 0 also keeps NextFrameTime from using its first-frame value.
void SdlBackend::ContinueAfter(uint64_t frames, float secondsSinceFrameStart) {
    _framesRun = frames;
    const auto sinceStart =
        static_cast<uint64_t>(secondsSinceFrameStart * static_cast<float>(SDL_GetPerformanceFrequency()));
    _frameStart = _lastFrameStart = SDL_GetPerformanceCounter() - sinceStart;
}

bool SdlBackend::TouchSupported() const {
    return SDL_GetNumTouchDevices() > 0 || _options.mouseAsTouch;
}

// ---- events
// ----------------------------------------------------------------------------------------------------

bool SdlBackend::PumpEvents(World& world) {
    InputSystem& input = world.GetInput();
    // Asked again at each pump, so a touch device that SDL finds later is noticed.
    input.touchSupported = TouchSupported();
    // The screenshot's frame is drawn whatever it brings.
    if (_screenshotFrame == _framesRun + 1) world.drawEveryFrame = true;
    _rumble.Update();
    // Sizes come first, because the events below are converted to pixels with them.
    UpdateSurfaceSize(input);
    bool quit = false;
    SDL_Event event;
    // A quit event does not stop the loop; the events queued behind it are still translated.
    while (SDL_PollEvent(&event)) {
#ifdef VELMORA_INSPECTOR
        // An event the inspector claims never reaches the world's input.
        if (_inspector && _inspector->ProcessEvent(event)) continue;
#endif
        if (event.type == SDL_QUIT)
            quit = true;
        else
            Translate(event, input);
    }
    return !quit && !Application::QuitRequested();
}

void SdlBackend::UpdateSurfaceSize(InputSystem& input) {
    _context->DrawableSize(_drawableWidth, _drawableHeight);
    _context->WindowSize(_windowWidth, _windowHeight);
    input.screenSize = {static_cast<float>(_drawableWidth), static_cast<float>(_drawableHeight)};
    // Null until AttachRenderer has run; events may be pumped before that.
    if (_renderer) _renderer->SetSurfaceSize(_drawableWidth, _drawableHeight);
}

void SdlBackend::Translate(const SDL_Event& event, InputSystem& input) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key repeats its key-down event; dropping the repeats leaves one KeyDown for one
        // press.
        if (event.key.repeat) return;
        const KeyCode key = SdlKeyMap::FromKeycode(event.key.keysym.sym);
        if (key == KeyCode::None) return;
        InputEvent out =
            Event(event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, 0, {});
        out.key = key;
        input.Queue(out);
        return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const KeyCode key = SdlKeyMap::FromControllerButton(event.cbutton.button);
        if (key == KeyCode::None) return;
        InputEvent out = Event(event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::KeyDown
                                                                      : InputEvent::Type::KeyUp,
                               0, {});
        out.key = key;
        input.Queue(out);
        return;
    }
    case SDL_CONTROLLERDEVICEADDED:
        for (SDL_GameController*& slot : _controllers)
            if (!slot) {
                // For an added device, `which` is a device index, while the removal event below
                // carries an instance id. A failed open leaves the slot null and free, and a
                // controller that finds all slots taken is not opened.
                slot = SDL_GameControllerOpen(event.cdevice.which);
                break;
            }
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (SDL_GameController*& slot : _controllers)
            if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == event.cdevice.which) {
                SDL_GameControllerClose(slot);
                // The rumble reads this same array, so the closed handle must not stay in it; the
                // slot can then take another controller.
                slot = nullptr;
            }
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        TranslateFinger(event, input);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        TranslateMouse(event, input);
        return;
    case SDL_WINDOWEVENT:
        // Applied at once, so that events later in the same queue are converted with the new size.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSurfaceSize(input);
        return;
    default:
        return;
    }
}

// With a 540x960 window and a 1080x1920 drawable, both scales are 2, and the point (100, 200)
// becomes (200, 1920 - 400) = (200, 1520). A window size of zero falls back to a scale of 1
// instead of dividing by it.
Vec2 SdlBackend::WindowPointToPixels(int x, int y) const {
    // Window points to drawable pixels (high-DPI), and y flipped so that the origin is at the bottom-left.
    const float scaleX =
        _windowWidth > 0 ? static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth) : 1;
    const float scaleY =
        _windowHeight > 0 ? static_cast<float>(_drawableHeight) / static_cast<float>(_windowHeight) : 1;
    return {static_cast<float>(x) * scaleX,
            static_cast<float>(_drawableHeight) - static_cast<float>(y) * scaleY};
}

void SdlBackend::TranslateMouse(const SDL_Event& event, InputSystem& input) {
    // Decides only whether a press may begin a simulated touch. Moving and ending one depend on
    // _mouseTouching, so a drag under way still gets its TouchUp if a touch device appears
    // meanwhile.
    const bool simulate = _options.mouseAsTouch && SDL_GetNumTouchDevices() == 0;
    switch (event.type) {
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        InputEvent out = Event(InputEvent::Type::Scroll, 0, {});
        out.scroll = {event.wheel.preciseX, event.wheel.preciseY};
        input.Queue(out);
        return;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        const Vec2 position = WindowPointToPixels(event.motion.x, event.motion.y);
        input.Queue(Event(InputEvent::Type::MouseMove, 0, position));
        if (_mouseTouching) input.Queue(Event(InputEvent::Type::TouchMove, 0, position));
        return;
    }
    default: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        const int button = MouseButtonIndex(event.button.button);
        if (button < 0) return;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const Vec2 position = WindowPointToPixels(event.button.x, event.button.y);
        // The move goes ahead of the button event, so the pointer is already at the press even
        // when no motion event led there.
        input.Queue(Event(InputEvent::Type::MouseMove, 0, position));
        input.Queue(Event(down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp, button, position));
        // Only the left button, index 0, takes part in the simulated touch.
        if (button != 0) return;
        if (down && simulate && !_mouseTouching) {
            _mouseTouching = true;
            input.Queue(Event(InputEvent::Type::TouchDown, 0, position));
        } else if (!down && _mouseTouching) {
            _mouseTouching = false;
            input.Queue(Event(InputEvent::Type::TouchUp, 0, position));
        }
        return;
    }
    }
}

// Maps SDL's arbitrary finger ids to slots 0 to 9, which serve as touch ids. If fingers 77 and 91
// go down, they get slots 0 and 1; once 77 lifts, the next finger down takes slot 0 while 91 keeps
// slot 1.
int SdlBackend::FingerSlot(SDL_FingerID finger, bool claim) {
    for (size_t i = 0; i < _fingers.size(); ++i)
        if (_fingerUsed[i] && _fingers[i] == finger) return static_cast<int>(i);
    if (!claim) return -1;
    for (size_t i = 0; i < _fingers.size(); ++i)
        if (!_fingerUsed[i]) {
            _fingerUsed[i] = true;
            _fingers[i] = finger;
            return static_cast<int>(i);
        }
    return -1; // more fingers than anyone plays with: ignored
}

void SdlBackend::TranslateFinger(const SDL_Event& event, InputSystem& input) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // Normalised to the window, origin at the top-left.
    const Vec2 position{finger.x * static_cast<float>(_drawableWidth),
                        (1.0f - finger.y) * static_cast<float>(_drawableHeight)};
    // Only a finger going down may claim a slot. Moves and lifts of a finger that got none return
    // -1 and are dropped, so no touch moves or ends without having begun.
    const int slot = FingerSlot(finger.fingerId, event.type == SDL_FINGERDOWN);
    if (slot < 0) return;
    InputEvent out = Event(event.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                           : event.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                        : InputEvent::Type::TouchMove,
                           slot, position);
    out.pressure = finger.pressure;
    input.Queue(out);
    // Freed only after the TouchUp is queued, so the event still carries the finger's own slot.
    if (event.type == SDL_FINGERUP) _fingerUsed[static_cast<size_t>(slot)] = false;
}

// ---- frames
// ----------------------------------------------------------------------------------------------------

float SdlBackend::NextFrameTime() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const float measured =
        static_cast<float>(now - _lastFrameStart) / static_cast<float>(SDL_GetPerformanceFrequency());
    // Both stamps are taken even offscreen, where the step is fixed, because EndFrame still
    // measures the frame's work from _frameStart.
    _lastFrameStart = now;
    _frameStart = now;
    if (_options.offscreen) return _options.offscreenFrameTime;
    // The first frame has no frame before it, and the measured time would hold start-up work
    // instead, so it gets a plain 1/60 second.
    return _framesRun == 0 ? 1.0f / 60.0f : measured;
}

#ifdef VELMORA_INSPECTOR
InspectorOverlay& SdlBackend::Inspector() {
    if (!_inspector)
        _inspector = std::make_unique<InspectorOverlay>(_context->Window(), _context->NativeContext());
    return *_inspector;
}
#endif

void SdlBackend::EndFrame(World& world) {
    // Counted first, so that _framesRun is this frame's own number from here on, with 1 for the
    // first.
    ++_framesRun;
    // The frame's own work, before any waiting.
    _lastFrameSeconds = static_cast<float>(SDL_GetPerformanceCounter() - _frameStart) /
                        static_cast<float>(SDL_GetPerformanceFrequency());
    // A frame that drew nothing leaves the picture before it on the screen.
    if (!world.FrameDrawn()) return;
#ifdef VELMORA_INSPECTOR
    // Over the game's picture, and in its screenshots.
    if (_inspector) _inspector->Draw(world, _lastFrameSeconds);
#endif
    // Saved before Present, since the back buffer's content is undefined after a swap.
    if (_screenshotFrame == _framesRun) {
        _screenshotWritten =
            Screenshot::Save(_screenshotFile, _drawableWidth, _drawableHeight, &_screenshotError);
        if (_screenshotWritten)
            Log::Info("Screenshot of frame {} written to {}", _framesRun, _screenshotFile.string());
        else
            Log::Error("{}", _screenshotError);
    }
    _context->Present();
    if (!_options.offscreen && !_options.hostPacesFrames && _pacing) PaceFrame();
}

void SdlBackend::PaceFrame() {
    const int target = Application::TargetFrameRate();
    // The swap interval and the pacer are touched only when the target changes. A target of 30
    // sets interval 0 and leaves the waiting to the pacer; going back to 0 sets interval 1, so the
    // display holds frames back again.
    if (target != _pacedRate) {
        // No wish: present at the display's rate. A wish: present at once and wait out the rest ourselves.
        _context->SetSwapInterval(target > 0 ? 0 : 1);
        _pacedRate = target;
        _pacer.SetRate(target);
    }
    _pacer.WaitForNextFrame();
}

} // namespace Engine
