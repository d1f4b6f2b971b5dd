/*
 * Adds a page hook to the POSIX directory sync: after a successful sync it calls
 * Module.velmoraPersist, and a page without that function is left alone.
 */
#include "Platform/Backends/Web/BrowserFileSystem.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(void, PersistBrowserFiles, (), {
    if (Module.velmoraPersist) Module.velmoraPersist();
});
// clang-format on

} // namespace

namespace Engine {

FileStatus BrowserFileSystem::SyncDirectory(const std::filesystem::path& folder) {
    FileStatus synced = PosixFileSystem::SyncDirectory(folder);
    if (synced) PersistBrowserFiles();
    return synced;
}

} // namespace Engine
