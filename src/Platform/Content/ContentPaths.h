#pragma once
// Where content lives: the assets folder (scenes, Build.json, Resources/). Set from --assets, else the
// VELMORA_ASSETS_DIR environment variable, else the game's default: the folder a game names for itself, the
// content installed beside the executable, or the folder the build was configured with. Whichever it is, a
// relative folder is made absolute once, when it is set or first read, so paths joined to it never repeat it.
#include <filesystem>
#include <string_view>

namespace Engine {

class ContentPaths {
public:
    static constexpr const char* EnvironmentVariable = "VELMORA_ASSETS_DIR";

    static std::filesystem::path AssetsRoot();
    static std::filesystem::path ResourcesRoot() { return AssetsRoot() / "Resources"; }
    static void SetAssetsRoot(const std::filesystem::path& root);
    // The folder used when neither SetAssetsRoot nor the environment names one: a game's own content. Call
    // it before the first AssetsRoot().
    static void SetDefaultAssetsRoot(const std::filesystem::path& root);
    // Forgets the override, the game's default and the resolved folder, so the next AssetsRoot() looks at the
    // environment again.
    static void ClearOverride();
    // A name inside the assets folder: parts separated by '/', none empty, '.' or '..', not absolute.
    static bool IsSafeRelativePath(std::string_view path);
};

} // namespace Engine
