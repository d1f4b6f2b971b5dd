// The development page's watcher: the development server (tools/pageserver --watch) pushes each file saved
// under its assets folder over a WebSocket; the page writes it into its own assets folder and the watcher
// reports it saved, so the same reloader applies it as on the desktop.
#include "Platform/Authoring/ContentWatcher.h"

#include <algorithm>

#include <emscripten/emscripten.h>

namespace Engine {
namespace {

// clang-format off
EM_JS(int, FollowDevelopmentServer, (const char* root), {
    if (typeof WebSocket === "undefined") return 0;
    const folder = UTF8ToString(root);
    const saved = Module.velmoraSavedContent = [];
    const socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/dev/content");
    socket.binaryType = "arraybuffer";
    socket.onopen = function() {
        console.log("Following the development server: content saved there is applied here");
    };
    socket.onclose = function() { console.warn("The development server went away: content reloading stopped"); };
    socket.onmessage = function(message) {
        const bytes = new Uint8Array(message.data);
        const end = bytes.indexOf(0);
        if (end <= 0) return;
        const path = new TextDecoder().decode(bytes.subarray(0, end));
        // Only files under the assets folder, by a plain relative path.
        if (path.split("/").some(function(part) { return part === "" || part === "." || part === ".."; })) return;
        const file = folder + "/" + path;
        FS.mkdirTree(file.slice(0, file.lastIndexOf("/")));
        FS.writeFile(file, bytes.subarray(end + 1));
        saved.push(path);
    };
    Module.velmoraContentSocket = socket;
    return 1;
});

// The next saved file's path (its byte length; 0 when none is left), copied when it fits.
EM_JS(int, NextSavedContent, (char* out, int capacity), {
    const saved = Module.velmoraSavedContent;
    if (!saved || saved.length === 0) return 0;
    const path = saved.shift();
    stringToUTF8(path, out, capacity);
    return lengthBytesUTF8(path);
});

EM_JS(void, StopFollowingDevelopmentServer, (), {
    if (Module.velmoraContentSocket) Module.velmoraContentSocket.close();
    Module.velmoraContentSocket = null;
});
// clang-format on

} // namespace

ContentWatcher::ContentWatcher(std::filesystem::path root) : _root(std::move(root)) {
    if (FollowDevelopmentServer(_root.c_str()))
        _fd = 1;
    else
        _problem = "this browser has no WebSocket";
}

ContentWatcher::~ContentWatcher() {
    if (_fd >= 0) StopFollowingDevelopmentServer();
}

void ContentWatcher::Poll(std::vector<std::filesystem::path>& saved) {
    if (_fd < 0) return;
    char path[1024];
    for (int length; (length = NextSavedContent(path, sizeof path)) > 0;) {
        if (length >= static_cast<int>(sizeof path)) continue;
        const std::filesystem::path file = _root / std::string(path, static_cast<size_t>(length));
        if (std::find(saved.begin(), saved.end(), file) == saved.end()) saved.push_back(file);
    }
}

} // namespace Engine
