#pragma once
// Textures by asset path, decoded once per process. Entries are CPU images; the renderer keeps its own GPU
// copies, so the cache outlives any GL context.
#include <future>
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
    // Starts decoding the file on a worker thread, as soon as content names it, so that the Load that first
    // draws it finds it decoded. Does nothing for a path loaded or decoding already, or one that Load would
    // refuse (which Load then reports, as it reports a file that did not decode).
    void Prefetch(std::string_view assetPath);
    // Whether a prefetched file waits for its Load.
    bool IsDecoding(std::string_view assetPath) const;
    // Whether the file (under the assets folder, '/'-separated) was loaded.
    bool IsLoaded(std::string_view assetPath) const;
    // Reads a loaded file again (saved while the game runs) into the same texture, so every user shows the
    // new image from the next frame; a file that does not read changes nothing: false, with `problem`.
    bool Reload(std::string_view assetPath, std::string* problem);
    // Forgets every entry (tests that rewrite a file under the same path).
    void Clear();
    size_t Count() const { return _textures.size(); }

private:
    static std::string KeyOf(std::string_view assetPath);
    // Each path its own texture, a placeholder too, so that a reload can fill it in place.
    std::unordered_map<std::string, std::shared_ptr<Texture>> _textures;
    struct Decoded {
        bool ok = false;
        Bitmap image;
        std::string error; // as ImageFile::Read words it
    };
    // Prefetched files by key until their Load.
    std::unordered_map<std::string, std::future<Decoded>> _decoding;
};

} // namespace Engine
