#pragma once
// The player's backend made while the caller goes on with other work. Where the factory allows it (a desktop
// window or offscreen surface), SDL's video starts on the caller's thread (BackendFactory::StartOpeningHere),
// then a thread of its own opens the window, makes its GL context, builds the renderer's programs in it and
// releases the context; Finish joins that thread and takes the context on the caller's. Elsewhere (the page has no threads; headless has nothing to open) it is all done inside the
// constructor. SDL and GL are used by one thread at a time: the opening thread until the join, then the caller.
#include <atomic>
#include <memory>
#include <thread>

#include "Platform/Backends/BackendFactory.h"

namespace Engine {

class Renderer;

class BackendOpening {
public:
    struct Opened {
        // As BackendFactory::Create makes it; when the context could not be handed over, no backend and
        // `error` says why.
        MadeBackend made;
        // Built in the surface's context, not yet attached to a world (it may not be Ready()); null without
        // a surface.
        std::unique_ptr<Renderer> renderer;
    };

    explicit BackendOpening(const BackendRequest& request);
    // Waits for the opening thread; what was never finished is closed.
    ~BackendOpening();
    BackendOpening(const BackendOpening&) = delete;
    BackendOpening& operator=(const BackendOpening&) = delete;

    // Whether Finish would return at once.
    bool Done() const { return _done.load(std::memory_order_acquire); }
    // Waits until the backend is open; its context is current on the calling thread from then on. Once.
    Opened Finish();

private:
    static Opened Open(const BackendRequest& request, bool handOver);
    void StopOpeningHere();

    BackendRequest _request;
    bool _startedHere = false;
    Opened _opened;
    std::atomic<bool> _done{false};
    std::thread _thread;
};

} // namespace Engine
