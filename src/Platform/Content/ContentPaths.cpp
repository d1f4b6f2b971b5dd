#include "Platform/Content/ContentPaths.h"

#include <cstdlib>
#include <optional>

#include "Platform/Storage/AbsolutePath.h"
#include "Platform/Storage/InstalledFolder.h"

#ifndef VELMORA_DEFAULT_ASSETS_DIR
#define VELMORA_DEFAULT_ASSETS_DIR "assets"
#endif

namespace Engine {
namespace {
// The override, or the folder the environment or the build named, resolved on first use.
std::optional<std::filesystem::path>& Root() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::optional<std::filesystem::path>& GameDefault() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// The folder a player uses when neither --assets nor the environment names one: the game's own, else the
// content installed beside the executable, else the source tree the build was configured in.
std::filesystem::path DefaultRoot() {
    if (GameDefault()) return *GameDefault();
#ifdef VELMORA_INSTALLED_ASSETS_DIR
    if (std::optional<std::filesystem::path> installed = InstalledFolder(VELMORA_INSTALLED_ASSETS_DIR))
        return *installed;
#endif
    return AbsolutePath(VELMORA_DEFAULT_ASSETS_DIR);
}
} // namespace

std::filesystem::path ContentPaths::AssetsRoot() {
    std::optional<std::filesystem::path>& root = Root();
    if (!root) {
        const char* env = std::getenv(EnvironmentVariable);
        root = env && *env ? AbsolutePath(env) : DefaultRoot();
    }
    return *root;
}

void ContentPaths::SetAssetsRoot(const std::filesystem::path& root) {
    Root() = AbsolutePath(root);
}
void ContentPaths::SetDefaultAssetsRoot(const std::filesystem::path& root) {
    GameDefault() = AbsolutePath(root);
}
void ContentPaths::ClearOverride() {
    Root().reset();
    GameDefault().reset();
}

bool ContentPaths::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: "a/" leaves start at 2,
    // the size, and the empty last part is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

} // namespace Engine
