#pragma once
// Where content lives: the assets folder (scenes, Build.json, Resources/). Set from --assets, else the
// VELMORA_ASSETS_DIR environment variable, else the folder the build was configured with.
#include <filesystem>
#include <string_view>

namespace Engine {

class ContentPaths {
public:
    static std::filesystem::path AssetsRoot();
    static std::filesystem::path ResourcesRoot() { return AssetsRoot() / "Resources"; }
    static void SetAssetsRoot(std::filesystem::path root);
    static void ClearOverride();
    // A name inside the assets folder: parts separated by '/', none empty, '.' or '..', not absolute.
    static bool IsSafeRelativePath(std::string_view path);
};

} // namespace Engine
