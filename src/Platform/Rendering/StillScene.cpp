#include "Platform/Rendering/StillScene.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "Platform/Log/Log.h"

namespace Engine {

StillScene::~StillScene() {
    Release();
}

void StillScene::SetEnabled(bool enabled) {
    _enabled = enabled;
    _kept = false;
}

void StillScene::Begin() {
    _words.swap(_previous);
    _words.clear();
}

StillScene::Use StillScene::Decide(bool canKeep) {
    if (!_enabled || !canKeep || _words != _previous) {
        _kept = false;
        return Use::Draw;
    }
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_target);
    if (_kept) return Use::Copy;
    return Use::DrawAndKeep;
}

namespace {

constexpr GLenum Bgra = 0x80E1; // GL_BGRA_EXT

// The window's own pixel order where the driver offers it, so that a software driver can copy rows as they are.
bool CanKeepBgra() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
}

} // namespace

bool StillScene::BeginKeeping(int surfaceWidth, int surfaceHeight) {
    if (!_framebuffer || _width != surfaceWidth || _height != surfaceHeight) {
        Release();
        _width = surfaceWidth, _height = surfaceHeight;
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
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Renderer: a still scene cannot be kept as a picture here; every frame is drawn");
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_target));
            Release();
            SetEnabled(false);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return true;
}

void StillScene::CopyOut(const Viewport& viewport) {
    const bool whole = viewport.width <= 0 || viewport.height <= 0;
    const int x = whole ? 0 : viewport.x, y = whole ? 0 : viewport.y;
    const int right = whole ? _width : viewport.x + viewport.width, top = whole ? _height : viewport.y + viewport.height;
    glDisable(GL_SCISSOR_TEST); // the copy keeps to the viewport by itself
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(_target));
    // The picture is upside down; turned over here, its rows land as a window's rows lie in memory.
    glBlitFramebuffer(x, _height - top, right, _height - y, x, top, right, y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_target));
    _kept = true;
}

void StillScene::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_colorTexture) glDeleteTextures(1, &_colorTexture);

    if (_depth) glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _color = _depth = _colorTexture = 0;
    _width = _height = 0;
    _kept = false;
}

} // namespace Engine
