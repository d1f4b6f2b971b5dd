#pragma once
// The backend a player runs while its window (or offscreen surface) opens in the background (BackendOpening).
// Until the surface is there, frames run as they would on it without a picture: the request's size and touch
// support, its fixed frame time offscreen or the measured one in a window, and no input (no window exists to
// give any). The first frame that is drawn waits for the opening in its step 9, before anything renders; the
// surface is also taken over at the start of an earlier frame if it happens to be open by then. `settle` gets
// what was opened, on the world's thread, attaches its renderer to the world (or falls back to another
// backend) and returns the backend that runs the frames from then on; null ends the run.
//
// It must outlive the frames of `world` it is asked to run.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/Backends/BackendOpening.h"
#include "Platform/Runtime/Backend.h"
#include "Platform/Runtime/BackendRequest.h"

namespace Engine {

class OpeningSurface final : public Backend {
public:
    using Settle = std::function<Backend*(BackendOpening::Opened& opened)>;

    // Starts opening `request`'s backend.
    OpeningSurface(const BackendRequest& request, World& world, Settle settle);
    ~OpeningSurface() override;

    // A frame whose picture is wanted (a screenshot's, 1 being the first): it is drawn, so it waits.
    void DrawFrame(uint64_t frame) { _drawFrame = frame; }
    // Waits for the surface if it is still opening, and settles it.
    void TakeOver();
    // The backend `settle` returned: null while the surface opens, and after a failed opening.
    Backend* Opened() const { return _inner; }

    bool PumpEvents(World& world) override;
    float NextFrameTime() override;
    void EndFrame(World& world) override;
    bool TouchSupported() const override;

private:
    class FirstDraw;
    using Clock = std::chrono::steady_clock;

    BackendRequest _request;
    std::unique_ptr<BackendOpening> _opening;
    Settle _settle;
    FirstDraw* _firstDraw;
    Backend* _inner = nullptr;
    uint64_t _framesRun = 0;
    uint64_t _drawFrame = 0;
    Clock::time_point _lastFrameStart = Clock::now();
};

} // namespace Engine
