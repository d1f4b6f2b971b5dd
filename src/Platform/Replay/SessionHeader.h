#pragma once
// What a recording says about the session before its first frame: enough to start the replay in the same
// state without reading anything from the data folder.
#include <cstdint>
#include <map>
#include <string>

namespace Engine {

struct SessionHeader {
    // The player build that recorded it (shown, not checked: the content hash is what must match).
    std::string gameVersion;
    // ContentHash of the assets folder the session played.
    std::uint64_t contentHash = 0;
    // The seed Engine::Random started from.
    std::uint32_t seed = 0;
    // The scene the session started in (its name in the build list).
    std::string startScene;
    // The game's level counters at the start (stored for the reader of the header; the preferences below
    // are what the game itself reads them from).
    std::int32_t startLevel = 0;
    std::int32_t startDisplayedLevel = 0;
    // The whole preferences store as the session found it.
    std::map<std::string, int, std::less<>> preferences;

    bool operator==(const SessionHeader&) const = default;
};

} // namespace Engine
