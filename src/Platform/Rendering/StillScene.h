#pragma once
// The picture of the scene's meshes, kept while the scene stands still, so that a frame whose only movement is
// on the canvas (a tutorial hand over an idle level) copies it in instead of shading every mesh again. A
// software rasteriser pays for every shaded pixel, and a copy of the picture costs a fraction of one full-screen
// mesh. The renderer describes each frame's scene as a list of words; the picture is kept on the second frame in
// a row with the same words and copied in from the third on.
#include <bit>
#include <cstdint>
#include <vector>

#include "Platform/Rendering/GlTypes.h"
#include "Platform/Rendering/RenderView.h"

namespace Engine {

class StillScene {
public:
    enum class Use {
        Draw,         // the scene changed: draw it as usual
        DrawAndKeep,  // still for a second frame: draw it into the kept picture, then copy that in
        Copy,         // still since the picture was kept: copy it in
    };

    StillScene() = default;
    ~StillScene();
    StillScene(const StillScene&) = delete;
    StillScene& operator=(const StillScene&) = delete;

    // Off: every frame is drawn (benchmarks of drawing, or a driver that cannot copy the picture).
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }

    // Starts this frame's description; whatever the picture shows must go into it.
    void Begin();
    void Add(uint32_t word) { _words.push_back(word); }
    void Add(float value) { Add(std::bit_cast<uint32_t>(value)); }
    void Add(uint64_t value) {
        Add(static_cast<uint32_t>(value));
        Add(static_cast<uint32_t>(value >> 32));
    }
    void Add(const float* values, int count) {
        for (int i = 0; i < count; ++i)
            Add(values[i]);
    }
    // What to do with this frame's scene, given its description; `canKeep` is false for a scene that cannot be
    // copied in (it is not cleared, or things drawn after the meshes test its depth).
    Use Decide(bool canKeep);

    // DrawAndKeep: binds the picture (made or remade at the surface's size) as the framebuffer to draw into,
    // upside down: drivers commonly keep a window's rows top first in memory and a framebuffer's bottom first,
    // so a copy between them turns the rows over, which a software driver does pixel by pixel, unless the
    // picture was drawn upside down and the copy turns it over again (then it copies rows). False when the driver cannot
    // make the picture, which turns keeping off; the scene is then drawn as usual.
    bool BeginKeeping(int surfaceWidth, int surfaceHeight);
    // Copies the picture's part in `viewport` (all of it when empty; of the surface the right way up) into the
    // framebuffer that was bound when the frame began, the right way up, and binds that again.
    void CopyOut(const Viewport& viewport);

private:
    void Release();

    bool _enabled = true;
    bool _kept = false; // the picture shows the scene of `_previous`
    std::vector<uint32_t> _words, _previous;
    GLuint _framebuffer = 0, _color = 0, _depth = 0, _colorTexture = 0;
    int _width = 0, _height = 0;
    GLint _target = 0; // the framebuffer the frame is drawn to
};

} // namespace Engine
