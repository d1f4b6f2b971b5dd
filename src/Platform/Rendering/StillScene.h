#pragma once
// The picture of the scene's meshes that stand still, kept between frames, so that a frame copies it in instead
// of shading those meshes again: all of them when only the canvas moves (a tutorial hand over an idle level),
// else the opaque ones that keep still (the table and the tin while the candy is licked), with their depth, and
// the rest is drawn over them (the one difference: where a moving mesh nearer than a still one meets it at
// exactly the same depth, the moving one shows). A software rasteriser pays for every shaded pixel, and a copy of the
// picture costs a fraction of one full-screen mesh. The renderer describes each frame's scene as a list of
// words, mesh by mesh; a picture is kept once the same meshes have stood still for a few frames, and copied in
// from the next frame on. Keeping costs a frame a copy more than drawing, and on a software driver its first
// time compiles the shaders again for the picture's format: not worth it for a scene that moves on at once, nor
// in the first frames of a run, which stay as quick as without it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Math/BitCast.h"
#include "Platform/Rendering/GlTypes.h"
#include "Platform/Rendering/RenderView.h"

namespace Engine {

class StillScene {
public:
    enum class Use {
        Draw,         // nothing stands still: draw the scene as usual
        DrawAndKeep,  // still for a second frame: draw that part into the kept picture, then copy it in
        Copy,         // still since the picture was kept: copy it in
    };
    struct Plan {
        Use use = Use::Draw;
        // The picture holds every mesh, or (with its depth) this many of the opaque ones: those Still() says.
        bool whole = false;
        size_t stillOpaque = 0;
    };

    StillScene() = default;
    ~StillScene();
    StillScene(const StillScene&) = delete;
    StillScene& operator=(const StillScene&) = delete;

    // Off: every frame is drawn (benchmarks of drawing, or a driver that cannot copy the picture).
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }

    // Starts this frame's description: what every mesh's picture depends on (view, light, surface), closed by
    // EndFrameWords; then each mesh's words, closed by EndMesh: the opaque ones farthest first, then the
    // transparent ones.
    void Begin();
    void Add(uint32_t word) { _words.push_back(word); }
    void Add(float value) { Add(BitCast<uint32_t>(value)); }
    void Add(uint64_t value) {
        Add(static_cast<uint32_t>(value));
        Add(static_cast<uint32_t>(value >> 32));
    }
    void Add(const float* values, int count) {
        for (int i = 0; i < count; ++i)
            Add(values[i]);
    }
    void EndFrameWords() { _ends.push_back(_words.size()); }
    void EndMesh() { _ends.push_back(_words.size()); }
    // What to keep and copy this frame, given its description and how many opaque meshes it has.
    // `canKeepWhole` is false when a whole picture could not stand in (the view is not cleared, or particles
    // are drawn against the meshes' depth); `canKeepPart` when the view is not cleared.
    Plan Decide(size_t opaqueMeshes, bool canKeepWhole, bool canKeepPart);
    // Whether the opaque mesh described `fromFarthest`-th (0: the first) is in a part's picture.
    bool Still(size_t fromFarthest) const { return _still[fromFarthest] != 0; }

    // DrawAndKeep: binds the picture (made or remade at the surface's size) as the framebuffer to draw into,
    // upside down: drivers commonly keep a window's rows top first in memory and a framebuffer's bottom first,
    // so a copy between them turns the rows over, which a software driver does pixel by pixel, unless the
    // picture was drawn upside down and the copy turns it over again (then it copies rows). False when the
    // driver cannot make the picture, which turns keeping off; the scene is then drawn as usual.
    bool BeginKeeping(int surfaceWidth, int surfaceHeight);
    // Copies the picture's part in `viewport` (all of it when empty; of the surface the right way up), with its
    // depth for a part, into the framebuffer that was bound when the frame began, and binds that again. False
    // when the driver refused (a part's depth in another format): parts are then no longer kept, and this
    // frame's scene is to be drawn as usual.
    bool CopyOut(const Viewport& viewport);

private:
    // The window's depth buffer's format as a renderbuffer's, or 0 when a part's depth cannot be copied into it.
    GLenum TargetDepthFormat();
    void Release();

    bool _enabled = true;
    std::vector<uint32_t> _words, _previous;
    std::vector<size_t> _ends, _previousEnds; // where the frame's words end, then each mesh's
    std::vector<uint8_t> _still; // per opaque mesh, farthest first
    // What the picture shows: the words it was drawn from, then whether it is whole; empty while none is kept.
    std::vector<uint32_t> _kept, _keeping, _keepingBefore; // the last one: the last frame's
    bool _keepingWhole = false, _keepParts = true;
    static constexpr int SteadyFramesBeforeKeeping = 10;
    int _steadyFrames = 0; // frames in a row that would have kept the same picture
    GLuint _framebuffer = 0, _color = 0, _depth = 0, _colorTexture = 0;
    GLenum _depthFormat = 0;
    int _width = 0, _height = 0;
    GLint _target = 0; // the framebuffer the frame is drawn to
};

} // namespace Engine
