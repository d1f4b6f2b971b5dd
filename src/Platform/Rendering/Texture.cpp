#include "Platform/Rendering/Texture.h"

#include <atomic>

#include "Platform/Rendering/TextureCache.h"

namespace Engine {
namespace {
// Atomic, so textures constructed on different threads still get different serials.
std::atomic<uint64_t> nextSerial{1};
} // namespace

Texture::Texture(Bitmap image, std::string source)
    : _image(std::move(image)), _source(std::move(source)), _serial(nextSerial++) {}

std::shared_ptr<const Texture> Texture::Load(std::string_view assetPath) {
    return TextureCache::Shared().Load(assetPath);
}

const std::shared_ptr<const Texture>& Texture::Placeholder() {
    static const std::shared_ptr<const Texture> placeholder = [] {
        Bitmap image(2, 2);
        image.Fill({1, 0, 1, 1});
        auto texture = std::make_shared<Texture>(std::move(image), "placeholder");
        // Set while the texture is still non-const; callers only get a const pointer.
        texture->smooth = false;
        texture->_placeholder = true;
        return std::shared_ptr<const Texture>(texture);
    }();
    return placeholder;
}

const std::shared_ptr<const Texture>& Texture::White() {
    static const std::shared_ptr<const Texture> white = [] {
        Bitmap image(2, 2);
        image.Fill(Color::White());
        return std::make_shared<const Texture>(std::move(image), "white");
    }();
    return white;
}

} // namespace Engine
