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
    BackendRequest request = RequestFor(options);
    auto player = std::unique_ptr<PlayerBackend>(new PlayerBackend());
    player->_made = BackendFactory::Create(request);
    MadeBackend& made = player->_made;
    if (!made.backend && request.window) {
        std::fprintf(stderr, "Cannot open a window: %s\n", made.error.c_str());
        *exitCode = UsageError;
        return nullptr;
    }
    if (made.backend && !made.surface) return player;
    if (!made.backend) {
        std::fprintf(stderr, "Cannot render offscreen: %s; running without rendering\n", made.error.c_str());
    } else if (Renderer& renderer = made.surface->AttachRenderer(world); !renderer.Ready()) {
        std::fprintf(stderr, "The renderer cannot start: %s\n", renderer.Error().c_str());
        if (request.window) {
            *exitCode = UsageError;
            return nullptr;
        }
        player->_unusable = std::move(made);
        made = {};
    } else {
        player->SetUpSurface(options);
        return player;
    }
    request.picture = false;
    made = BackendFactory::Create(request);
    return player;
}

void PlayerBackend::SetUpSurface(const PlayerOptions& options) {
    if (!options.screenshot.empty()) _made.surface->RequestScreenshot(options.screenshot, options.frames);
#ifdef VELMORA_INSPECTOR
    // Made closed in every development window, so that F1 finds it; closed it draws nothing.
    AddCandyPanel(_made.surface->Inspector());
    _made.surface->Inspector().SetOpen(options.inspector);
#endif
}

bool PlayerBackend::ScreenshotWritten() const {
    return _made.surface && _made.surface->ScreenshotWritten();
}

} // namespace Candy
