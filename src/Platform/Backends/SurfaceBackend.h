#pragma once
// A backend that shows a picture (a window, an offscreen surface, the page's canvas): the renderer draws into
// its surface, and it can write a frame to a PNG file.
#include <cstdint>
#include <filesystem>

#include "Platform/Runtime/Backend.h"

namespace Engine {

class InspectorOverlay;
class Renderer;

class SurfaceBackend : public Backend {
public:
    // Adds the renderer service that draws into this surface and follows its size.
    virtual Renderer& AttachRenderer(World& world) = 0;
    // Writes the picture of frame number `frame` (1 is the first) to a PNG file before it is presented.
    virtual void RequestScreenshot(std::filesystem::path file, uint64_t frame) = 0;
    virtual bool ScreenshotWritten() const = 0;
    // Frames from here on keep to Application::TargetFrameRate.
    virtual void StartPacing() = 0;
#ifdef VELMORA_INSPECTOR
    // The development inspector over this surface, made on first use.
    virtual InspectorOverlay& Inspector() = 0;
#endif
};

} // namespace Engine
