/*
 * Gives a world one Font for each asset path. Prefetch leaves a worker's future in _loading; Find
 * collects it through LoadNow, or loads on the calling thread, and keeps the outcome in _fonts.
 * Reload changes a kept Font in place, so pointers from Find stay valid. The maps have no lock,
 * and the worker's job touches neither.
 */
#include "Platform/UI/FontCache.h"

#include "Platform/Content/ContentPaths.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/WorkQueue.h"
#include "Platform/Runtime/World.h"

namespace Engine {

FontCache& FontCache::Of(World& world) {
    if (FontCache* cache = world.FindService<FontCache>()) return *cache;
    return world.AddService<FontCache>();
}

// Refuses two dots anywhere, even within a name such as a..b.ttf.
bool FontCache::IsAssetName(const std::string& path) {
    return !path.empty() && path.find("..") == std::string::npos && !std::filesystem::path(path).is_absolute();
}

void FontCache::Prefetch(const std::string& path) {
    if (!IsAssetName(path) || _fonts.count(path) != 0 || _loading.count(path) != 0) return;
    _loading.emplace(path, WorkQueue::Shared().Run([file = ContentPaths::AssetsRoot() / path] {
        Loaded loaded;
        loaded.font = Font::Load(file, &loaded.problem);
        return loaded;
    }));
}

FontCache::Loaded FontCache::LoadNow(const std::string& path) {
    Loaded loaded;
    if (auto loading = _loading.find(path); loading != _loading.end()) {
        // Blocks until the worker is done; a future yields its result once, so the entry goes.
        loaded = loading->second.get();
        _loading.erase(loading);
    } else if (!IsAssetName(path)) {
        loaded.problem = "a font path is a name under the assets folder";
    } else {
        loaded.font = Font::Load(ContentPaths::AssetsRoot() / path, &loaded.problem);
    }
    return loaded;
}

const Font* FontCache::Find(const std::string& path) {
    if (auto found = _fonts.find(path); found != _fonts.end()) return found->second.get();
    const std::filesystem::path file = ContentPaths::AssetsRoot() / path;
    Loaded loaded = LoadNow(path);
    std::unique_ptr<Font> font = std::move(loaded.font);
    std::string problem = std::move(loaded.problem);
    if (!font) Log::Error("Text: cannot load the font '{}': {}", file.string(), problem);
    // Half of 94 is 47, so a font covering 46 characters is replaced and one covering 47 stays.
    // The default is exempt, having nothing to stand in for it.
    if (font && path != Font::DefaultPath && font->PrintableAsciiCovered() < Font::PrintableAscii / 2) {
        // A symbol or script font would draw most labels as empty boxes; the default font reads.
        Log::Warning("Text: the font '{}' has glyphs for only {} of the {} printable ASCII characters; "
                     "'{}' stands in for it",
                     file.string(), font->PrintableAsciiCovered(), Font::PrintableAscii, Font::DefaultPath);
        // A separate copy kept under the requested path, so reloading the default path does not
        // refresh it.
        font = Font::Load(ContentPaths::AssetsRoot() / Font::DefaultPath, &problem);
        if (!font) Log::Error("Text: cannot load the font '{}': {}", Font::DefaultPath, problem);
    }
    // A null is kept too, so later calls return it without another attempt or log line.
    return _fonts.emplace(path, std::move(font)).first->second.get();
}

bool FontCache::Reload(const std::string& path, std::string* problem) {
    const auto found = _fonts.find(path);
    // `problem` stays untouched here, unlike in the failure below.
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
    // A failed load left null here, with no Font to update, so the new one moves in and callers
    // must call Find again.
    if (found->second)
        found->second->Replace(std::move(*fresh));
    else
        found->second = std::move(fresh);
    return true;
}

} // namespace Engine
