#include "Platform/Storage/DamagedFile.h"

#include <chrono>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace Engine {

std::filesystem::path DamagedPathFor(const std::filesystem::path& file, FileSystem& fs) {
    const std::tm now = fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
    std::filesystem::path base = file;
    base += fmt::format(".damaged-{:%Y%m%dT%H%M%SZ}", now);
    // Two damaged loads within a second must not overwrite the first set-aside file.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::filesystem::path candidate = base;
        if (attempt > 1) candidate += fmt::format("-{}", attempt);
        if (!fs.Exists(candidate)) return candidate;
    }
    return {};
}

} // namespace Engine
