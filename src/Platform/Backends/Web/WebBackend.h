#pragma once
// The page's backend: the SDL backend on SDL's Emscripten driver, drawing into the page's canvas (which SDL
// follows in size, rotation and pixel ratio). The browser paces the frames and owns the loop (BrowserLoop);
// the phone itself vibrates; analytics lines also go to the browser's console; the data folder is copied into
// the browser's storage whenever the game makes a file durable.
#include <memory>
#include <string>

#include "Platform/Runtime/BackendRequest.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Backends/Web/BrowserFileSystem.h"

namespace Engine {

class WebBackend final : public SdlBackend {
public:
    // nullptr with `error` saying why no WebGL 2 context could be made. Only the request's touch and pacing
    // fields apply: the canvas is the page's.
    static std::unique_ptr<WebBackend> Create(const BackendRequest& request, std::string* error);

    // Draws every frame: the canvas's buffers are the browser's (formats it picks, cleared after each
    // composite), and copying a kept picture into them left the page black; a phone's GPU shades the few
    // still meshes for about what the copy would cost anyway.
    std::unique_ptr<Renderer> MakeRenderer() override;

private:
    WebBackend(std::unique_ptr<GlContext> context, const Options& options);
    std::unique_ptr<HapticsBackend> MakeVibration() override;

    BrowserFileSystem _files;
    FileSystem::ScopedOverride _useFiles{_files};
};

} // namespace Engine
