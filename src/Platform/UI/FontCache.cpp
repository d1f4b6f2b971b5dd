#include "Platform/UI/FontCache.h"

#include "Platform/Content/ContentPaths.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

namespace Engine {

FontCache& FontCache::Of(World& world) {
    if (FontCache* cache = world.FindService<FontCache>()) return *cache;
    return world.AddService<FontCache>();
}

const Font* FontCache::Find(const std::string& path) {
    if (auto found = _fonts.find(path); found != _fonts.end()) return found->second.get();
    const std::filesystem::path file = ContentPaths::AssetsRoot() / path;
    std::string problem;
    std::unique_ptr<Font> font;
    if (path.empty() || path.find("..") != std::string::npos || std::filesystem::path(path).is_absolute())
        problem = "a font path is a name under the assets folder";
    else
        font = Font::Load(file, &problem);
    if (!font) Log::Error("Text: cannot load the font '{}': {}", file.string(), problem);
    if (font && path != Font::DefaultPath && font->PrintableAsciiCovered() < Font::PrintableAscii / 2) {
        // A symbol or script font would draw most labels as empty boxes; the default font reads.
        Log::Warning("Text: the font '{}' has glyphs for only {} of the {} printable ASCII characters; "
                     "'{}' stands in for it",
                     file.string(), font->PrintableAsciiCovered(), Font::PrintableAscii, Font::DefaultPath);
        font = Font::Load(ContentPaths::AssetsRoot() / Font::DefaultPath, &problem);
        if (!font) Log::Error("Text: cannot load the font '{}': {}", Font::DefaultPath, problem);
    }
    return _fonts.emplace(path, std::move(font)).first->second.get();
}

bool FontCache::Reload(const std::string& path, std::string* problem) {
    const auto found = _fonts.find(path);
    if (found == _fonts.end()) return false;
    std::string why;
    std::unique_ptr<Font> fresh = Font::Load(ContentPaths::AssetsRoot() / path, &why);
    if (fresh && path != Font::DefaultPath && fresh->PrintableAsciiCovered() < Font::PrintableAscii / 2)
        why = "it has glyphs for only " + std::to_string(fresh->PrintableAsciiCovered()) + " of the " +
              std::to_string(Font::PrintableAscii) + " printable ASCII characters";
    if (!fresh || !why.empty()) {
        if (problem) *problem = why;
        return false;
    }
    if (found->second)
        found->second->Replace(std::move(*fresh));
    else
        found->second = std::move(fresh);
    return true;
}

} // namespace Engine
