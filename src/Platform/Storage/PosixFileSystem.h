#pragma once
// The real file system, through POSIX calls; every failure names the call, the path and the system's reason.
#include "Platform/Storage/FileSystem.h"

namespace Engine {

class PosixFileSystem : public FileSystem {
public:
    FileStatus WriteNewFile(const std::filesystem::path& path, std::string_view bytes) override;
    FileStatus SyncFile(const std::filesystem::path& path) override;
    FileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    FileStatus SyncDirectory(const std::filesystem::path& folder) override;
    FileStatus ReadFile(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes) override;
    bool Exists(const std::filesystem::path& path) override;
    FileStatus Remove(const std::filesystem::path& path) override;
    FileStatus CreateDirectories(const std::filesystem::path& folder) override;
};

} // namespace Engine
