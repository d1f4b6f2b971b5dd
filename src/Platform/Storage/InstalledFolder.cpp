/*
 * Locates folders relative to the running program by reading the link Linux keeps to its
 * executable, with failures becoming empty results, not exceptions.
 */
#include "Platform/Storage/InstalledFolder.h"

#include <system_error>

namespace Engine {

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

std::optional<std::filesystem::path> InstalledFolder(const std::filesystem::path& relative) {
    const std::filesystem::path executableFolder = ExecutableFolder();
    if (executableFolder.empty()) return std::nullopt;
    // Folds ".." textually: /opt/app/bin with ../share gives /opt/app/share.
    const std::filesystem::path folder = (executableFolder / relative).lexically_normal();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    return folder;
}

} // namespace Engine
