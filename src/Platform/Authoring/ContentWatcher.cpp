#include "Platform/Authoring/ContentWatcher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <sys/inotify.h>
#include <unistd.h>

namespace Engine {
namespace {

// Saving a file ends with one of these: a close after writing, or a rename onto its name.
constexpr uint32_t SavedMask = IN_CLOSE_WRITE | IN_MOVED_TO;
constexpr uint32_t FolderMask = SavedMask | IN_CREATE | IN_ONLYDIR;
// Enough for a burst of saves; what does not fit waits for the next frame.
constexpr size_t BufferBytes = 64 * 1024;
// A tree deeper or wider than this is not an assets folder a person edits.
constexpr size_t MaxFolders = 4096;

} // namespace

ContentWatcher::ContentWatcher(std::filesystem::path root) : _root(std::move(root)), _buffer(BufferBytes) {
    _fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0) {
        _problem = std::string("cannot watch files: ") + std::strerror(errno);
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(_root, error)) {
        _problem = "\"" + _root.string() + "\" is not a folder";
        ::close(_fd);
        _fd = -1;
        return;
    }
    WatchTree(_root);
}

ContentWatcher::~ContentWatcher() {
    if (_fd >= 0) ::close(_fd);
}

void ContentWatcher::WatchTree(const std::filesystem::path& folder) {
    Watch(folder);
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error)) Watch(it->path());
}

void ContentWatcher::Watch(const std::filesystem::path& folder) {
    if (_folders.size() >= MaxFolders) return;
    const int watch = ::inotify_add_watch(_fd, folder.c_str(), FolderMask);
    if (watch >= 0) _folders[watch] = folder;
}

void ContentWatcher::Poll(std::vector<std::filesystem::path>& saved) {
    if (_fd < 0) return;
    for (;;) {
        const ssize_t length = ::read(_fd, _buffer.data(), _buffer.size());
        if (length <= 0) return; // EAGAIN: nothing more queued
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(_buffer.data() + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = _folders.find(event->wd);
            if (folder == _folders.end() || event->len == 0) continue;
            const std::filesystem::path path = folder->second / event->name;
            if (event->mask & IN_ISDIR) {
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) WatchTree(path);
                continue;
            }
            if (!(event->mask & SavedMask)) continue;
            if (std::find(saved.begin(), saved.end(), path) == saved.end()) saved.push_back(path);
        }
    }
}

} // namespace Engine
