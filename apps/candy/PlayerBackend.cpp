/*
 * Turns the options into a backend request, opens it at once or through an OpeningSurface, and
 * hands the result to Settle on both paths. Settle stores it in `_made`, attaches the renderer,
 * and then returns that backend, falls back to one without a picture, or sets `_failed`.
 * StartPacing can come before there is a surface, so `_pacing` keeps the request until
 * SetUpSurface. After a background opening, `_failed` is settled only once Finish has run.
 */
#include "PlayerBackend.h"

#include <cstdio>

#include "CandyInspectorPanel.h"
#include "Platform/Backends/SurfaceBackend.h"
#include "Platform/Rendering/Renderer.h"

#ifdef VELMORA_INSPECTOR
#include "Platform/Inspector/InspectorOverlay.h"
#endif

using namespace Engine;

namespace Candy {
namespace {

BackendRequest RequestFor(const PlayerOptions& options) {
    BackendRequest request;
    request.window = !options.headless;
    request.picture = !options.screenshot.empty();
    request.width = options.width;
    request.height = options.height;
    request.frameTime = options.frameTime;
    request.touch = !options.noTouch;
    // The start-up frames go out unpaced until the first level can be played.
    request.paceFromFirstFrame = false;
    return request;
}

} // namespace

std::unique_ptr<PlayerBackend> PlayerBackend::Create(const PlayerOptions& options, World& world,
                                                     int* exitCode) {
    const BackendRequest request = RequestFor(options);
    auto player = std::unique_ptr<PlayerBackend>(new PlayerBackend(options, world));
    // The callback may run after `player` has been moved out to the caller, so it captures the
    // object's own address, which the move leaves unchanged.
    PlayerBackend* settling = player.get();
    if (BackendFactory::OpensInBackground(request)) {
        player->_opening = std::make_unique<OpeningSurface>(
            request, world, [settling](BackendOpening::Opened& opened) { return settling->Settle(opened); });
        if (!options.screenshot.empty()) player->_opening->DrawFrame(options.frames);
        return player;
    }
    BackendOpening::Opened opened = BackendOpening(request).Finish();
    if (!player->Settle(opened)) {
        *exitCode = *player->_failed;
        return nullptr;
    }
    return player;
}

Backend* PlayerBackend::Settle(BackendOpening::Opened& opened) {
    // Built again from the stored options, since Create's local request is gone if a background
    // opening settles later.
    BackendRequest request = RequestFor(_options);
    _made = std::move(opened.made);
    MadeBackend& made = _made;
    if (!made.backend && request.window) {
        std::fprintf(stderr, "Cannot open a window: %s\n", made.error.c_str());
        _failed = UsageError;
        return nullptr;
    }
    if (made.backend && !made.surface) return made.backend.get();
    if (!made.backend) {
        std::fprintf(stderr, "Cannot render offscreen: %s; running without rendering\n", made.error.c_str());
    } else if (Renderer& renderer = made.surface->AttachRenderer(_world, std::move(opened.renderer));
               !renderer.Ready()) {
        std::fprintf(stderr, "The renderer cannot start: %s\n", renderer.Error().c_str());
        if (request.window) {
            _failed = UsageError;
            return nullptr;
        }
        // `made` refers to `_made`: the move and reset empty the member, and the fallback created
        // below fills it again.
        _unusable = std::move(made);
        made = {};
    } else {
        SetUpSurface();
        return made.backend.get();
    }
    // Only a run without a window gets here, so this leaves a request for neither: headless with a
    // screenshot goes from window false, picture true to both false.
    request.picture = false;
    made = BackendFactory::Create(request);
    return made.backend.get();
}

void PlayerBackend::SetUpSurface() {
    if (!_options.screenshot.empty()) _made.surface->RequestScreenshot(_options.screenshot, _options.frames);
    if (_pacing) _made.surface->StartPacing();
#ifdef VELMORA_INSPECTOR
    // Made closed in every development window, so that F1 finds it; closed it draws nothing.
    AddCandyPanel(_made.surface->Inspector());
    _made.surface->Inspector().SetOpen(_options.inspector);
#endif
}

std::optional<int> PlayerBackend::Finish() {
    // This comes before the read because settling the opened surface is what sets `_failed`.
    if (_opening) _opening->TakeOver();
    return _failed;
}

void PlayerBackend::StartPacing() {
    _pacing = true;
    if (_made.surface) _made.surface->StartPacing();
}

bool PlayerBackend::ScreenshotWritten() const {
    return _made.surface && _made.surface->ScreenshotWritten();
}

} // namespace Candy
