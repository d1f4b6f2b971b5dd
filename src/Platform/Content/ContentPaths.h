#pragma once
// Where content lives: the assets folder (scenes, Build.json, Resources/). Set from --assets, else the
// VELMORA_ASSETS_DIR environment variable, else the folder the build was configured with.
#include <filesystem>

namespace Engine {

class ContentPaths {
public:
    static std::filesystem::path AssetsRoot();
    static std::filesystem::path ResourcesRoot() { return AssetsRoot() / "Resources"; }
    static void SetAssetsRoot(std::filesystem::path root);
    static void ClearOverride();
};

} // namespace Engine
