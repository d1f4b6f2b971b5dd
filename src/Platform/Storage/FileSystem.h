#pragma once
// The file-system steps that durable writes and loads are made of, behind one interface so that tests can
// inject failures and crashes between steps. Paths are used as given; nothing here knows any file format.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/Storage/FileStatus.h"

namespace Engine {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates or truncates `path` and writes all of `bytes`; the data is not durable until SyncFile.
    virtual FileStatus WriteNewFile(const std::filesystem::path& path, std::string_view bytes) = 0;
    virtual FileStatus SyncFile(const std::filesystem::path& path) = 0;
    // Replaces `to` atomically when both are in the same folder.
    virtual FileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Makes the folder's entries (creations, renames) durable.
    virtual FileStatus SyncDirectory(const std::filesystem::path& folder) = 0;
    // Reads a whole regular file; anything else (folder, pipe, device) or a file over `maxBytes` is a
    // failure, so a hostile file can neither block the reader nor exhaust memory.
    virtual FileStatus ReadFile(const std::filesystem::path& path, std::string& bytes,
                                std::size_t maxBytes) = 0;
    // True if anything (even a dangling link) occupies `path`.
    virtual bool Exists(const std::filesystem::path& path) = 0;
    // Removes a file (not a folder).
    virtual FileStatus Remove(const std::filesystem::path& path) = 0;
    virtual FileStatus CreateDirectories(const std::filesystem::path& folder) = 0;

    // The file system the engine uses: the POSIX one unless a ScopedOverride is alive. Main thread only.
    static FileSystem& Default();

    // Makes `replacement` the default for its lifetime; overrides nest.
    class ScopedOverride {
    public:
        explicit ScopedOverride(FileSystem& replacement);
        ~ScopedOverride();
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        FileSystem* _previous;
    };
};

} // namespace Engine
