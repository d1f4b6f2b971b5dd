/*
 * Decides each frame whether meshes can come from a picture kept in an offscreen framebuffer
 * instead of being drawn. Begin turns the last frame's description into the previous one, the new
 * words are filled in, and Decide compares the two. When a picture is to be kept, BeginKeeping
 * binds the offscreen framebuffer for drawing and CopyOut blits it to the target that Decide
 * noted. `_kept` describes the picture held, and clearing it stops that picture from being reused.
 */
#include "Platform/Rendering/StillScene.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "Platform/Log/Log.h"

namespace Engine {
namespace {

constexpr GLenum Bgra = 0x80E1; // GL_BGRA_EXT

// The window's own pixel order where the driver offers it, so that a software driver can copy rows as they are.
bool CanKeepBgra() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
}

// A range running past the end of either list counts as different.
bool SameWords(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t from, size_t to) {
    return to <= a.size() && to <= b.size() &&
           std::equal(a.begin() + static_cast<ptrdiff_t>(from), a.begin() + static_cast<ptrdiff_t>(to),
                      b.begin() + static_cast<ptrdiff_t>(from));
}

} // namespace

StillScene::~StillScene() {
    Release();
}

void StillScene::SetEnabled(bool enabled) {
    _enabled = enabled;
    _kept.clear();
}

// Swapping keeps both lists' capacity, so refilling them need not allocate.
void StillScene::Begin() {
    _words.swap(_previous);
    _ends.swap(_previousEnds);
    _words.clear();
    _ends.clear();
}

// `_ends` holds where each run of words stops: with ends 3, 8 and 12, words 0 to 2 are the
// frame's, 3 to 7 the first mesh's and 8 to 11 the second's. If the first mesh gains a word, the
// second's end moves to 13 and it counts as changed too.
StillScene::Plan StillScene::Decide(size_t opaqueMeshes, bool canKeepWhole, bool canKeepPart) {
    Plan plan;
    _keeping.swap(_keepingBefore);
    _keeping.clear();
    if (_keepingBefore.empty()) _steadyFrames = 0;
    const auto sameMesh = [&](size_t mesh) { // mesh 0 is the frame's own words
        return mesh < _ends.size() && mesh < _previousEnds.size() && _ends[mesh] == _previousEnds[mesh] &&
               SameWords(_words, _previous, mesh == 0 ? 0 : _ends[mesh - 1], _ends[mesh]);
    };
    if (!_enabled || !sameMesh(0)) return plan;
    // Noted before BeginKeeping binds another framebuffer, so that CopyOut can find its way back.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_target);
    if (canKeepWhole && _words == _previous) {
        plan.whole = true;
        _keeping.assign(_words.begin(), _words.end());
    } else {
        // A part also needs its depth copied, and a depth blit requires matching formats, so an
        // unmatched target rules parts out.
        if (!canKeepPart || !_keepParts || !TargetDepthFormat()) return plan;
        // The picture's words: the frame's, then each still mesh's place and words.
        _keeping.assign(_words.begin(), _words.begin() + static_cast<ptrdiff_t>(_ends.front()));
        _still.assign(opaqueMeshes, 0);
        for (size_t mesh = 0; mesh < opaqueMeshes; ++mesh) {
            if (!sameMesh(mesh + 1)) continue;
            _still[mesh] = 1;
            ++plan.stillOpaque;
            // The mesh's place goes in as well, so the same words at another place make a
            // different picture.
            _keeping.push_back(static_cast<uint32_t>(mesh));
            _keeping.insert(_keeping.end(), _words.begin() + static_cast<ptrdiff_t>(_ends[mesh]),
                            _words.begin() + static_cast<ptrdiff_t>(_ends[mesh + 1]));
        }
        if (plan.stillOpaque == 0) return plan;
    }
    // Keeps a whole picture and a part from ever comparing equal.
    _keeping.push_back(plan.whole ? 1 : 0);
    _keepingWhole = plan.whole;
    // The first frame with a description counts 0 and the second 1, so a threshold of 2 would be
    // met on the third.
    _steadyFrames = _keeping == _keepingBefore ? _steadyFrames + 1 : 0;
    if (_keeping == _kept) {
        plan.use = Use::Copy;
    } else if (_steadyFrames >= SteadyFramesBeforeKeeping) {
        plan.use = Use::DrawAndKeep;
    } else {
        plan.use = Use::Draw;
        plan.stillOpaque = 0;
    }
    return plan;
}

// Returns 0 where no format here matches the bound framebuffer, such as 16 depth bits with 8 of
// stencil.
GLenum StillScene::TargetDepthFormat() {
    GLint depth = 0, stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    if (depth == 24) return stencil == 8 ? GL_DEPTH24_STENCIL8 : stencil == 0 ? GL_DEPTH_COMPONENT24 : 0;
    if (stencil != 0) return 0;
    return depth == 16 ? GL_DEPTH_COMPONENT16 : depth == 32 ? GL_DEPTH_COMPONENT32F : 0;
}

// Must start with the target still bound, as its depth format is read first. The 24-bit fallback
// serves whole pictures, which copy colour alone.
bool StillScene::BeginKeeping(int surfaceWidth, int surfaceHeight) {
    const GLenum targetDepth = TargetDepthFormat(), depthFormat = targetDepth ? targetDepth : GL_DEPTH_COMPONENT24;
    if (!_framebuffer || _width != surfaceWidth || _height != surfaceHeight || _depthFormat != depthFormat) {
        Release();
        // Set after Release, which zeroes the size.
        _width = surfaceWidth, _height = surfaceHeight, _depthFormat = depthFormat;
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        if (CanKeepBgra()) {
            glGenTextures(1, &_colorTexture);
            glBindTexture(GL_TEXTURE_2D, _colorTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, Bgra, _width, _height, 0, Bgra, GL_UNSIGNED_BYTE, nullptr);
            glBindTexture(GL_TEXTURE_2D, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
        } else {
            glGenRenderbuffers(1, &_color);
            glBindRenderbuffer(GL_RENDERBUFFER, _color);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
        }
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, _depthFormat, _width, _height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        const bool withStencil = _depthFormat == GL_DEPTH24_STENCIL8;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, withStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, _depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Renderer: a still scene cannot be kept as a picture here; every frame is drawn");
            // Rebound before Release, since deleting a bound framebuffer makes GL fall back to
            // framebuffer 0.
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_target));
            Release();
            SetEnabled(false);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return true;
}

bool StillScene::CopyOut(const Viewport& viewport) {
    const bool whole = viewport.width <= 0 || viewport.height <= 0;
    const int x = whole ? 0 : viewport.x, y = whole ? 0 : viewport.y;
    // With a picture 600 high and a viewport at y 100 of height 200, `top` is 300: picture rows
    // 300 to 500 land from row 300 down to row 100.
    const int right = whole ? _width : viewport.x + viewport.width, top = whole ? _height : viewport.y + viewport.height;
    GLbitfield copied = GL_COLOR_BUFFER_BIT;
    // A part brings its depth along, so that meshes drawn afterwards are hidden behind the still
    // ones.
    if (!_keepingWhole) copied |= GL_DEPTH_BUFFER_BIT | (_depthFormat == GL_DEPTH24_STENCIL8 ? GL_STENCIL_BUFFER_BIT : 0);
    const bool fresh = _keeping != _kept;
    glDisable(GL_SCISSOR_TEST); // the copy keeps to the viewport by itself
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(_target));
    // The picture is upside down; turned over here, its rows land as a window's rows lie in memory.
    glBlitFramebuffer(x, _height - top, right, _height - y, x, top, right, y, copied, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_target));
    // Errors are checked only on a picture's first copy; repeats skip the query.
    if (fresh && glGetError() != GL_NO_ERROR) {
        Log::Warning("Renderer: the still meshes' depth cannot be copied here; only a whole still scene is kept");
        _keepParts = false;
        _kept.clear();
        return false;
    }
    // Recorded only once the copy has worked, which lets Decide choose Copy for the same
    // description.
    _kept = _keeping;
    return true;
}

// Names are zeroed, so a second call deletes nothing, and `_kept` is cleared because its picture
// is gone.
void StillScene::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_colorTexture) glDeleteTextures(1, &_colorTexture);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _color = _depth = _colorTexture = 0;
    _width = _height = 0;
    _kept.clear();
}

} // namespace Engine
