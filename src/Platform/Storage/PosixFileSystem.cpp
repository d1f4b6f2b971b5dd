/*
 * Carries out the storage steps with direct system calls and turns their failures into FileStatus
 * values. Writing, syncing and reading hold their descriptor in a small owner, so an early return
 * still closes it. Writing does not sync: a caller that needs durability follows with SyncFile,
 * then Rename, then SyncDirectory. No state is kept between calls.
 */
#include "Platform/Storage/PosixFileSystem.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace Engine {
namespace {

// Closes on every path out; Close() reports the result where it matters (after writing).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return _fd; }
    bool IsOpen() const { return _fd >= 0; }
    // Gives up the number before closing, even if close fails: a second close from the destructor
    // could hit an unrelated file that has since been given the same number.
    bool Close() {
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

// A fresh descriptor is enough, because fsync flushes the file itself, not just what was written
// through this descriptor.
FileStatus SyncPath(const std::string& path, int openFlags, std::string_view what) {
    FileDescriptor file(::open(path.c_str(), openFlags | O_CLOEXEC));
    if (!file.IsOpen()) return FileStatus::FromErrno(fmt::format("open {}", what), path);
    if (::fsync(file.Get()) != 0) return FileStatus::FromErrno(fmt::format("fsync {}", what), path);
    if (!file.Close()) return FileStatus::FromErrno(fmt::format("close {}", what), path);
    return {};
}

} // namespace

// O_TRUNC discards the old contents at open, so a later failure leaves an empty or partial file at
// `path`. The umask narrows mode 0666.
FileStatus PosixFileSystem::WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::string name = path.string();
    FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.IsOpen()) return FileStatus::FromErrno("open for writing", name);
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.Get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return FileStatus::FromErrno("write", name);
        }
        // write may take fewer bytes than asked: if it takes 4096 of 10000, the next pass offers
        // the remaining 5904.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    // Some file systems report deferred write errors only at close.
    if (!file.Close()) return FileStatus::FromErrno("close", name);
    return {};
}

FileStatus PosixFileSystem::SyncFile(const std::filesystem::path& path) {
    // Opened without O_TRUNC, so the contents just written survive.
    return SyncPath(path.string(), O_WRONLY, "file");
}

FileStatus PosixFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return FileStatus::FromErrno(fmt::format("rename to \"{}\" from", to.string()), from.string());
    return {};
}

FileStatus PosixFileSystem::SyncDirectory(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which open would reject; "." names the same
    // folder.
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    return SyncPath(name, O_RDONLY | O_DIRECTORY, "folder");
}

FileStatus PosixFileSystem::ReadFile(const std::filesystem::path& path, std::string& bytes,
                                     std::size_t maxBytes) {
    const std::string name = path.string();
    bytes.clear();
    // Non-blocking so that a pipe put in the file's place cannot stall the open.
    FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) return FileStatus::FromErrno("open for reading", name);
    struct stat info {};
    // Checks the open descriptor, not the path, so the answers concern the very file read below
    // even if the path is replaced meanwhile.
    if (::fstat(file.Get(), &info) != 0) return FileStatus::FromErrno("stat", name);
    if (S_ISDIR(info.st_mode)) return FileStatus::Failure(EISDIR, fmt::format("\"{}\" is a folder", name));
    if (!S_ISREG(info.st_mode))
        return FileStatus::Failure(EINVAL, fmt::format("\"{}\" is not a regular file", name));
    if (static_cast<std::size_t>(info.st_size) > maxBytes)
        return FileStatus::Failure(
            EFBIG, fmt::format("\"{}\" is {} bytes, more than the {} allowed", name, info.st_size, maxBytes));
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return FileStatus::FromErrno("read", name);
        }
        if (count == 0) break;
        // The file may grow after fstat; the limit holds for what is actually read.
        if (bytes.size() + static_cast<size_t>(count) > maxBytes)
            return FileStatus::Failure(
                EFBIG, fmt::format("\"{}\" is more than the {} bytes allowed", name, maxBytes));
        bytes.append(buffer, static_cast<size_t>(count));
    }
    return {};
}

bool PosixFileSystem::Exists(const std::filesystem::path& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling one still counts as present.
    return ::lstat(path.c_str(), &info) == 0;
}

FileStatus PosixFileSystem::Remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) return FileStatus::FromErrno("remove", path.string());
    return {};
}

FileStatus PosixFileSystem::CreateDirectories(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that already exists sets no error, so repeating the call succeeds.
    std::filesystem::create_directories(folder, error);
    if (error)
        return FileStatus::Failure(error.value(),
                                   fmt::format("create folder \"{}\": {}", folder.string(), error.message()));
    return {};
}

} // namespace Engine
