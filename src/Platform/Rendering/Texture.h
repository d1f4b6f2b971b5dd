#pragma once
// An image the renderer samples: loaded by path from assets/ (cached, shared), or made in code (a glyph
// atlas, say). The renderer uploads it on first use and again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Rendering/Bitmap.h"

namespace Engine {

class Texture {
public:
    explicit Texture(Bitmap image, std::string source = {});

    // A path inside assets/ ("Textures/Candy.png"). A missing or damaged file logs an error naming it once
    // and yields the magenta placeholder, which stays cached for that path.
    static std::shared_ptr<const Texture> Load(std::string_view assetPath);
    // Solid magenta: what a texture that could not be read looks like.
    static const std::shared_ptr<const Texture>& Placeholder();
    // Plain white, for materials without a texture.
    static const std::shared_ptr<const Texture>& White();

    const Bitmap& GetImage() const { return _image; }
    int Width() const { return _image.width; }
    int Height() const { return _image.height; }
    // The file or label it came from, for messages.
    const std::string& Source() const { return _source; }
    bool IsPlaceholder() const { return _placeholder; }

    // Changing pixels: edit, then MarkChanged so that the next frame uploads them.
    Bitmap& EditImage() { return _image; }
    void MarkChanged() { ++_version; }
    uint64_t Version() const { return _version; }
    // Unique for the process, so GPU copies are never confused when memory is reused.
    uint64_t Serial() const { return _serial; }

    // Linear filtering (else nearest), and wrapping (else clamped to the edge).
    bool smooth = true;
    bool repeat = false;

private:
    friend class TextureCache;
    Bitmap _image;
    std::string _source;
    uint64_t _version = 1;
    uint64_t _serial;
    bool _placeholder = false;
};

} // namespace Engine
