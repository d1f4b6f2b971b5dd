/*
 * Keeps one texture per resolved file name. Load answers from the finished map, else collects what
 * Prefetch set going on a worker, else reads the file on the spot, and stores the outcome, a
 * placeholder included. Neither map has a lock and the worker touches only its own name and
 * result, so the calls belong on one thread.
 */
#include "Platform/Rendering/TextureCache.h"

#include "Platform/Content/ContentPaths.h"
#include "Platform/Log/Log.h"
#include "Platform/Rendering/ImageFile.h"
#include "Platform/Runtime/WorkQueue.h"

namespace Engine {

TextureCache& TextureCache::Shared() {
    static TextureCache cache;
    return cache;
}

// Keyed by the resolved file, so a changed assets root does not hand out another folder's image.
std::string TextureCache::KeyOf(std::string_view assetPath) {
    return (ContentPaths::AssetsRoot() / assetPath).string();
}

std::shared_ptr<const Texture> TextureCache::Load(std::string_view assetPath) {
    std::string key = KeyOf(assetPath);
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;

    std::shared_ptr<Texture> texture;
    std::string error;
    Bitmap image;
    if (!ContentPaths::IsSafeRelativePath(assetPath)) {
        error = "Texture '" + std::string(assetPath) + "' is not a path inside the assets folder";
    } else if (auto decoding = _decoding.find(key); decoding != _decoding.end()) {
        // Waits here if the worker is still decoding. A future gives its result once, so the entry
        // goes at once and the key lives on in `_textures`.
        Decoded decoded = decoding->second.get();
        _decoding.erase(decoding);
        if (decoded.ok) texture = std::make_shared<Texture>(std::move(decoded.image), key);
        else error = std::move(decoded.error);
    } else if (ImageFile::Read(key, image, &error)) {
        texture = std::make_shared<Texture>(std::move(image), key);
    }
    if (!texture) {
        Log::Error("{}; showing the magenta placeholder", error);
        texture = std::make_shared<Texture>(Texture::Placeholder()->GetImage(), key);
        texture->_placeholder = true;
    }
    _textures.emplace(std::move(key), texture);
    return texture;
}

void TextureCache::Prefetch(std::string_view assetPath) {
    if (!ContentPaths::IsSafeRelativePath(assetPath)) return;
    std::string key = KeyOf(assetPath);
    if (_textures.count(key) != 0 || _decoding.count(key) != 0) return;
    // The task captures its own copy of the key, which leaves `key` free to be moved into the map
    // below.
    std::future<Decoded> decoded = WorkQueue::Shared().Run([file = key] {
        Decoded result;
        result.ok = ImageFile::Read(file, result.image, &result.error);
        return result;
    });
    _decoding.emplace(std::move(key), std::move(decoded));
}

bool TextureCache::IsDecoding(std::string_view assetPath) const {
    return _decoding.count(KeyOf(assetPath)) != 0;
}

void TextureCache::Clear() {
    _textures.clear();
    // A decode still running finishes into a result nobody reads.
    _decoding.clear();
}

bool TextureCache::IsLoaded(std::string_view assetPath) const {
    return _textures.count(KeyOf(assetPath)) != 0;
}

// Reading into a local bitmap first keeps the old image when the file fails. A path never loaded
// gives false with `problem` untouched.
bool TextureCache::Reload(std::string_view assetPath, std::string* problem) {
    const auto it = _textures.find(KeyOf(assetPath));
    if (it == _textures.end()) return false;
    Bitmap image;
    std::string error;
    if (!ImageFile::Read(it->first, image, &error)) {
        if (problem) *problem = error;
        return false;
    }
    Texture& texture = *it->second;
    texture._image = std::move(image);
    texture._placeholder = false;
    // Only the version moves, say from 1 to 2; the serial stays, as it is still the same texture.
    texture.MarkChanged();
    return true;
}

} // namespace Engine
