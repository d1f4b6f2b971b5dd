#pragma once
// The page's file system: POSIX calls on Emscripten's in-memory files. Making a folder durable also asks the
// page to copy the data folder into the browser's storage (in the background, web/storage.js).
#include "Platform/Storage/PosixFileSystem.h"

namespace Engine {

class BrowserFileSystem final : public PosixFileSystem {
public:
    FileStatus SyncDirectory(const std::filesystem::path& folder) override;
};

} // namespace Engine
