#pragma once
// A folder that an installed program carries beside it, named relative to the program's own folder, so that
// an installation keeps working wherever its prefix is moved.
#include <filesystem>
#include <optional>

namespace Engine {

// The folder holding the running executable; empty where the system does not say (the browser).
std::filesystem::path ExecutableFolder();

// ExecutableFolder() / `relative`, normalised, if that folder exists.
std::optional<std::filesystem::path> InstalledFolder(const std::filesystem::path& relative);

} // namespace Engine
