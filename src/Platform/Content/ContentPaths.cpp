#include "Platform/Content/ContentPaths.h"

#include <cstdlib>
#include <optional>

#ifndef VELMORA_DEFAULT_ASSETS_DIR
#define VELMORA_DEFAULT_ASSETS_DIR "assets"
#endif

namespace Engine {
namespace {
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> root;
    return root;
}
} // namespace

std::filesystem::path ContentPaths::AssetsRoot() {
    if (Override()) return *Override();
    if (const char* env = std::getenv("VELMORA_ASSETS_DIR"); env && *env) return env;
    return VELMORA_DEFAULT_ASSETS_DIR;
}

void ContentPaths::SetAssetsRoot(std::filesystem::path root) {
    Override() = std::move(root);
}
void ContentPaths::ClearOverride() {
    Override().reset();
}

bool ContentPaths::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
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
