#pragma once
// The project's one durable write: after a crash at any moment the file holds either its old bytes or the new
// ones, never a torn mix. Every saved file (preferences, save games) goes through it.
#include <filesystem>
#include <string_view>

#include "Platform/Storage/FileSystem.h"

namespace Engine {

// Writes `bytes` to a sibling temporary file, syncs it, renames it over `path` and syncs the folder (four
// steps). On failure logs an error naming `path` and the step, removes the temporary file, leaves the old
// file untouched (unless only the final folder sync failed: then the new bytes are in place but may not
// survive a power cut) and returns false.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileSystem& fs = FileSystem::Default());

// The temporary sibling that WriteFileAtomically writes first; a leftover from a crash is simply overwritten.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

} // namespace Engine
