/*
 * Reads the ordered scene list from Build.json and turns its entries into file paths and names.
 * Load gives the whole list or nothing. An entry such as "Scenes/Splash" has no extension: FileFor
 * adds ".json" under the assets root, and NameOf gives "Splash".
 */
#include "Platform/Content/BuildList.h"

#include <nlohmann/json.hpp>

#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Log/QuotedText.h"

namespace Engine {

BuildList BuildList::Load(std::string* problem) {
    BuildList list;
    std::filesystem::path file = ContentPaths::AssetsRoot() / "Build.json";
    std::string reason;
    auto document = ContentLoader::ReadJson(file, reason);
    // Returns a fresh empty list, so scenes pushed before a bad entry never reach the caller.
    auto fail = [&](std::string message) {
        if (problem) *problem = QuotedText::Of(file.string()) + ": " + message;
        return BuildList{};
    };
    if (!document) return fail(reason);
    if (!document->is_object() || !document->contains("scenes") || !(*document)["scenes"].is_array())
        return fail("expected {\"scenes\": [\"Scenes/Name\", ...]}");
    for (const auto& scene : (*document)["scenes"]) {
        // Looks for the two dots anywhere, so "Scenes/A..B" is refused as well as "../Scenes/A".
        if (!scene.is_string() || scene.get<std::string>().empty() ||
            scene.get<std::string>().find("..") != std::string::npos)
            // Named by kind, not written out: a nested value would be written out recursively.
            return fail("every scene must be a path inside the assets folder, got " +
                        (scene.is_string() ? "'" + QuotedText::Of(scene.get<std::string>()) + "'"
                                           : std::string(JsonKindName(scene))));
        list.scenes.push_back(scene.get<std::string>());
    }
    return list;
}

std::filesystem::path BuildList::FileFor(const std::string& scene) {
    return ContentPaths::AssetsRoot() / (scene + ".json");
}

std::string BuildList::NameOf(const std::string& scene) {
    size_t slash = scene.rfind('/');
    return slash == std::string::npos ? scene : scene.substr(slash + 1);
}

} // namespace Engine
