#pragma once
// A backend that shows a picture (a window, an offscreen surface, the page's canvas): the renderer draws into
// its surface, and it can write a frame to a PNG file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Runtime/Backend.h"

namespace Engine {

class InspectorOverlay;
class Renderer;

class SurfaceBackend : public Backend {
public:
    // The renderer that draws into this surface, its programs built in the surface's context, which must be
    // current on the calling thread (the thread that opened the surface may build it: BackendOpening).
    virtual std::unique_ptr<Renderer> MakeRenderer() = 0;
    // Adds `renderer` (from MakeRenderer) as the world's service that draws into this surface and follows
    // its size; on the thread that runs the world's frames.
    virtual Renderer& AttachRenderer(World& world, std::unique_ptr<Renderer> renderer) = 0;
    // Both at once, on the world's thread.
    Renderer& AttachRenderer(World& world);
    // Hands the surface's context from the thread that opened it to the one that runs the frames: released on
    // the first, then taken on the second. False, with `error` saying why, when the driver refuses.
    virtual bool ReleaseContext(std::string* error) = 0;
    virtual bool TakeContext(std::string* error) = 0;
    // The loop ran `frames` frames without this backend while it opened, the last begun `secondsSinceFrameStart`
    // ago: frame numbers (a screenshot's) and the next measured frame time go on from there.
    virtual void ContinueAfter(uint64_t frames, float secondsSinceFrameStart) = 0;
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
