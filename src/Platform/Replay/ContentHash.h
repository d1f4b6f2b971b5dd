#pragma once
// The identity of a build's content: one number over every file of the assets folder (its path relative
// to the folder, in sorted order, its size and its bytes). A recording names the content it was played
// with, and a replay on other content is refused, since it would not play the same.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

class ContentHash {
public:
    ContentHash() = delete;
    // Empty with `error` naming the file when a file cannot be read.
    static std::optional<std::uint64_t> Of(const std::filesystem::path& assetsFolder, std::string* error);
};

} // namespace Engine
