#include "Platform/Backends/BackendOpening.h"

#include <string>

#include "Platform/Backends/SurfaceBackend.h"
#include "Platform/Rendering/Renderer.h"

namespace Engine {
namespace {

// The renderer goes before its surface, whose context it still needs.
void Close(BackendOpening::Opened& opened, std::string error) {
    opened.renderer.reset();
    opened.made.backend.reset();
    opened.made.surface = nullptr;
    opened.made.error = std::move(error);
}

} // namespace

BackendOpening::BackendOpening(const BackendRequest& request) : _request(request) {
    if (!BackendFactory::OpensInBackground(request)) {
        _opened = Open(request, false);
        _done.store(true, std::memory_order_release);
        return;
    }
    Renderer::PlaceholderSource();
    _startedHere = BackendFactory::StartOpeningHere(request, &_opened.made.error);
    if (!_startedHere) {
        _done.store(true, std::memory_order_release);
        return;
    }
    _thread = std::thread([this, request] {
        _opened = Open(request, true);
        _done.store(true, std::memory_order_release);
    });
}

BackendOpening::~BackendOpening() {
    if (_thread.joinable()) _thread.join();
    // Never finished: the context is still released. The renderer's GPU objects go with the context.
    if (_opened.made.surface) _opened.made.surface->TakeContext(nullptr);
    Close(_opened, {});
    StopOpeningHere();
}

void BackendOpening::StopOpeningHere() {
    if (_startedHere) BackendFactory::StopOpeningHere(_request);
    _startedHere = false;
}

BackendOpening::Opened BackendOpening::Open(const BackendRequest& request, bool handOver) {
    Opened opened;
    opened.made = BackendFactory::Create(request);
    SurfaceBackend* surface = opened.made.surface;
    if (!surface) return opened;
    opened.renderer = surface->MakeRenderer();
    // On the opening thread this is off the world's: the first frames' draws find the driver's code built.
    if (opened.renderer->Ready()) opened.renderer->Warm();
    std::string error;
    if (handOver && !surface->ReleaseContext(&error)) Close(opened, std::move(error));
    return opened;
}

BackendOpening::Opened BackendOpening::Finish() {
    if (_thread.joinable()) {
        _thread.join();
        std::string error;
        if (_opened.made.surface && !_opened.made.surface->TakeContext(&error)) Close(_opened, std::move(error));
        StopOpeningHere();
    }
    Opened opened = std::move(_opened);
    _opened = {};
    return opened;
}

} // namespace Engine
