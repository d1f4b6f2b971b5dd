#pragma once
// The fonts of the running world, each loaded and baked once by its path under assets/
// ("Fonts/DejaVuSans.ttf").
#include <future>
#include <memory>
#include <string>
#include <unordered_map>

#include "Platform/Runtime/EngineService.h"
#include "Platform/UI/Font.h"

namespace Engine {

class World;

class FontCache final : public EngineService {
public:
    // The world's cache, added on first use.
    static FontCache& Of(World& world);

    // nullptr when the file is missing or not a font; the error, naming the file, is logged once per world.
    const Font* Find(const std::string& path);
    // Starts reading the font on a worker thread as soon as a label names it, so that the Find that first
    // lays the label out finds it read. Nothing for a path loaded or loading already; Find reports what fails.
    void Prefetch(const std::string& path);
    bool IsLoading(const std::string& path) const { return _loading.count(path) != 0; }
    bool IsLoaded(const std::string& path) const { return _fonts.count(path) != 0; }
    // Reads a loaded font file again (saved while the game runs) into the same font, so every label shows
    // it; a file that does not read, or lacks most of ASCII, changes nothing: false, with `problem`.
    bool Reload(const std::string& path, std::string* problem);

private:
    struct Loaded {
        std::unique_ptr<Font> font;
        std::string problem;
    };
    static bool IsAssetName(const std::string& path);
    Loaded LoadNow(const std::string& path);

    std::unordered_map<std::string, std::unique_ptr<Font>> _fonts;
    std::unordered_map<std::string, std::future<Loaded>> _loading;
};

} // namespace Engine
