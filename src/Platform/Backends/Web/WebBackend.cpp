/*
 * Fits the SDL backend to a page. Create fills the options and makes the GL context before any
 * backend exists, the constructor mirrors analytics to the console, and the overrides adjust the
 * renderer and supply vibration.
 */
#include "Platform/Backends/Web/WebBackend.h"

#include "Platform/Analytics/AnalyticsLog.h"
#include "Platform/Backends/Web/BrowserConsole.h"
#include "Platform/Backends/Web/BrowserVibration.h"
#include "Platform/Rendering/Renderer.h"

namespace Engine {

std::unique_ptr<WebBackend> WebBackend::Create(const BackendRequest& request, std::string* error) {
    Options options;
    options.width = request.width;
    options.height = request.height;
    options.mouseAsTouch = request.touch;
    options.paceFromFirstFrame = request.paceFromFirstFrame;
    // Each frame already comes at the display's refresh, and waiting would stall the page.
    options.hostPacesFrames = true;
    // Made first, so a failure returns before construction, with the analytics mirror and the file
    // system override untouched.
    std::unique_ptr<GlContext> context = MakeContext(options, error);
    if (!context) return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<WebBackend>(new WebBackend(std::move(context), options));
}

WebBackend::WebBackend(std::unique_ptr<GlContext> context, const Options& options)
    : SdlBackend(std::move(context), options) {
    AnalyticsLog::SetMirror(&BrowserConsole::WriteLines);
}

std::unique_ptr<Renderer> WebBackend::MakeRenderer() {
    std::unique_ptr<Renderer> renderer = SdlBackend::MakeRenderer();
    renderer->SetKeepStillScene(false);
    return renderer;
}

std::unique_ptr<HapticsBackend> WebBackend::MakeVibration() {
    return std::make_unique<BrowserVibration>();
}

} // namespace Engine
