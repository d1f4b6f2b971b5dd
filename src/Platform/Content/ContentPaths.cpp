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

} // namespace Engine
