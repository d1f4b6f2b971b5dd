#pragma once
// Tells which files under a folder were saved since the last look (inotify), for reloading content while the
// game runs. Never blocks: Poll reads what the kernel has queued. Editors that save by writing a temporary
// file and renaming it over the original are reported under the original's name; folders made later are
// watched too. Development builds only.
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class ContentWatcher {
public:
    // Watches `root` and every folder below it; Ok() is false (and Problem() says why) when it cannot.
    explicit ContentWatcher(std::filesystem::path root);
    ~ContentWatcher();
    ContentWatcher(const ContentWatcher&) = delete;
    ContentWatcher& operator=(const ContentWatcher&) = delete;

    bool Ok() const { return _fd >= 0; }
    const std::string& Problem() const { return _problem; }
    const std::filesystem::path& Root() const { return _root; }

    // Appends the files saved since the last call (each once, in the order first seen), as paths under
    // Root().
    void Poll(std::vector<std::filesystem::path>& saved);

private:
    void WatchTree(const std::filesystem::path& folder);
    void Watch(const std::filesystem::path& folder);

    std::filesystem::path _root;
    int _fd = -1;
    std::string _problem;
    std::unordered_map<int, std::filesystem::path> _folders;
    std::vector<char> _buffer;
};

} // namespace Engine
