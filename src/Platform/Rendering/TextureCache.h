#pragma once
// Textures by asset path, decoded once per process. Entries are CPU images; the renderer keeps its own GPU
// copies, so the cache outlives any GL context.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/Rendering/Texture.h"

namespace Engine {

class TextureCache {
public:
    static TextureCache& Shared();

    std::shared_ptr<const Texture> Load(std::string_view assetPath);
    // Forgets every entry (tests that rewrite a file under the same path).
    void Clear() { _textures.clear(); }
    size_t Count() const { return _textures.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const Texture>> _textures;
};

} // namespace Engine
