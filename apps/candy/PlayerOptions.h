#pragma once
// What the player's command line asked for (CommandLine fills it).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Candy {

// The exit code of a run refused before it played: a bad option, or nothing to play it on.
constexpr int UsageError = 2;

struct PlayerOptions {
    bool headless = false;
    bool verbose = false;
    uint64_t frames = 0;
    float frameTime = 1.0f / 60.0f;
    std::string dataDir;
    std::string assets;
    std::string scene;
    bool noTouch = false;
    std::string screenshot;
    bool debugDraw = false;
    int width = 540;
    int height = 960;
    int autoplay = 0;
    std::optional<int> level;
    std::string record;
    std::string replay;
    std::string analyticsUrl;
    bool watch = false;
    bool inspector = false;
    std::vector<std::string> taps;
    bool stay = false;
};

} // namespace Candy
