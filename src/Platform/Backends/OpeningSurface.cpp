/*
 * Stands in for a backend that is still opening, then forwards to it. The constructor starts the
 * opening and adds a service to the world; TakeOver runs either from PumpEvents, when the opening
 * is done, or from that service's Render, where it waits. After that _inner answers the calls, and
 * with neither an opening nor _inner left, PumpEvents ends the run.
 */
#include "Platform/Backends/OpeningSurface.h"

#include "Platform/Backends/SurfaceBackend.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/EngineService.h"
#include "Platform/Runtime/World.h"

namespace Engine {

// Step 9 of a drawn frame, before the renderer it brings: services render in the order they were added, and
// the renderer is added behind this one.
class OpeningSurface::FirstDraw final : public EngineService {
public:
    explicit FirstDraw(OpeningSurface& owner) : _owner(&owner) {}
    void Render() override {
        if (_owner) _owner->TakeOver();
    }
    void Forget() { _owner = nullptr; }

private:
    OpeningSurface* _owner;
};

OpeningSurface::OpeningSurface(const BackendRequest& request, World& world, Settle settle)
    : _request(request), _opening(std::make_unique<BackendOpening>(request)), _settle(std::move(settle)),
      _firstDraw(&world.AddService<FirstDraw>(*this)) {}

OpeningSurface::~OpeningSurface() = default;

void OpeningSurface::TakeOver() {
    if (!_opening) return;
    BackendOpening::Opened opened = _opening->Finish();
    _opening.reset();
    _firstDraw->Forget();
    // When taken over while drawing frame 4, _framesRun is 3: the new backend is told of three
    // finished frames, and this frame's EndFrame then goes to it.
    if (SurfaceBackend* surface = opened.made.surface)
        surface->ContinueAfter(_framesRun, std::chrono::duration<float>(Clock::now() - _lastFrameStart).count());
    _inner = _settle(opened);
    // Frames under way (the wrappers' ends of this one) see the run ending.
    if (!_inner) Application::Quit();
}

bool OpeningSurface::PumpEvents(World& world) {
    if (_opening && _opening->Done()) TakeOver();
    if (_inner) return _inner->PumpEvents(world);
    if (!_opening) return false;
    InputSystem& input = world.GetInput();
    input.touchSupported = _request.touch;
    input.screenSize = {static_cast<float>(_request.width), static_cast<float>(_request.height)};
    // _framesRun is one short of the coming frame here, so a _drawFrame of 1 matches at 0, and a
    // _drawFrame of 0 never matches.
    if (_drawFrame == _framesRun + 1) world.drawEveryFrame = true;
    return !Application::QuitRequested();
}

float OpeningSurface::NextFrameTime() {
    if (_inner) return _inner->NextFrameTime();
    const Clock::time_point now = Clock::now();
    const float measured = std::chrono::duration<float>(now - _lastFrameStart).count();
    // Stored even when the fixed time is returned, because TakeOver passes on the time since this
    // frame began.
    _lastFrameStart = now;
    if (!_request.window) return _request.frameTime;
    // The first measurement would run from construction, not from an earlier frame, so a sixtieth
    // of a second replaces it.
    return _framesRun == 0 ? 1.0f / 60.0f : measured;
}

void OpeningSurface::EndFrame(World& world) {
    if (_inner) {
        _inner->EndFrame(world);
        return;
    }
    ++_framesRun;
}

bool OpeningSurface::TouchSupported() const {
    return _inner ? _inner->TouchSupported() : _request.touch;
}

} // namespace Engine
