/*
 * Anchors a path to the current folder and tidies it as text, without resolving symbolic links.
 */
#include "Platform/Storage/AbsolutePath.h"

#include <system_error>

namespace Engine {

std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal();
}

} // namespace Engine
