#pragma once
// A folder given by the user, fixed against the current folder at the moment it is given, so that later
// joins and a later change of the current folder cannot move it.
#include <filesystem>

namespace Engine {

// `path` made absolute and normalised; unchanged if the current folder cannot be read.
std::filesystem::path AbsolutePath(const std::filesystem::path& path);

} // namespace Engine
