#pragma once
// Where a file whose contents cannot be understood is set aside: beside it, named for the time it was
// found ("preferences.json.damaged-20260101T120000Z"), never over an earlier set-aside file.
#include <filesystem>

#include "Platform/Storage/FileSystem.h"

namespace Engine {

// Empty when a thousand such names are taken already.
std::filesystem::path DamagedPathFor(const std::filesystem::path& file, FileSystem& fs = FileSystem::Default());

} // namespace Engine
