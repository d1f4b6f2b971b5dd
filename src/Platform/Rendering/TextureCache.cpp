/*
 * Resolves an asset path to a file, decodes it on the first request and returns the same shared
 * texture afterwards. A refused path or failed read ends in the placeholder, so callers get a
 * texture either way.
 */
#include "Platform/Rendering/TextureCache.h"

#include "Platform/Content/ContentPaths.h"
#include "Platform/Log/Log.h"
#include "Platform/Rendering/ImageFile.h"

namespace Engine {

TextureCache& TextureCache::Shared() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<const Texture> TextureCache::Load(std::string_view assetPath) {
    // Keyed by the resolved file, so a changed assets root does not hand out another folder's image.
    std::filesystem::path file = ContentPaths::AssetsRoot() / assetPath;
    std::string key = file.string();
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;

    std::shared_ptr<const Texture> texture;
    std::string error;
    Bitmap image;
    if (!ContentPaths::IsSafeRelativePath(assetPath))
        error = "Texture '" + std::string(assetPath) + "' is not a path inside the assets folder";
    else if (ImageFile::Read(file, image, &error))
        texture = std::make_shared<const Texture>(std::move(image), key);
    // Still null if the path was refused or the read failed; the error text then says which.
    if (!texture) {
        Log::Error("{}; showing the magenta placeholder", error);
        texture = Texture::Placeholder();
    }
    // Failures are stored too, so asking again neither rereads the file nor logs again until
    // Clear.
    _textures.emplace(std::move(key), texture);
    return texture;
}

} // namespace Engine
