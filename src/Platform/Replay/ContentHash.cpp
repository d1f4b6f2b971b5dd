/*
 * Hashes a folder in two passes: it first lists the regular files at any depth, then reads and
 * hashes them one by one in sorted order. A listing or read error gives no value rather than a
 * partial hash.
 */
#include "Platform/Replay/ContentHash.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "Platform/Replay/Fnv1aHash.h"
#include "Platform/Storage/FileSystem.h"

namespace Engine {
namespace {
// Content files are refused above 64 MiB by every loader, so none larger is content.
constexpr std::size_t MaxContentFileBytes = 64 * 1024 * 1024;
} // namespace

std::optional<std::uint64_t> ContentHash::Of(const std::filesystem::path& assetsFolder, std::string* error) {
    std::error_code code;
    std::vector<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(assetsFolder, code);
         !code && it != std::filesystem::recursive_directory_iterator(); it.increment(code))
        if (it->is_regular_file())
            files.push_back(it->path().lexically_relative(assetsFolder).generic_string());
    if (code) {
        if (error) *error = "Cannot list the assets folder " + assetsFolder.string() + ": " + code.message();
        return std::nullopt;
    }
    // Directory iteration order is unspecified, so without sorting the same content could hash
    // differently.
    std::sort(files.begin(), files.end());
    Fnv1aHash hash;
    std::string bytes;
    for (const std::string& file : files) {
        if (FileStatus s = FileSystem::Default().ReadFile(assetsFolder / file, bytes, MaxContentFileBytes);
            !s) {
            if (error) *error = "Cannot hash the content: " + s.Message();
            return std::nullopt;
        }
        hash.Add(file);
        // The two sizes mark where path and bytes end: file "ab" holding "c" adds 2 and 1, while
        // "a" holding "bc" adds 1 and 2.
        hash.AddU64(file.size());
        hash.AddU64(bytes.size());
        hash.Add(bytes);
    }
    return hash.Value();
}

} // namespace Engine
