// The player of @NAME@: plays the first scene of the build list in a window, or headless for a bot.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "TapBot.h"

#include "Platform/Backends/BackendFactory.h"
#include "Platform/Runtime/PlayerLoop.h"
#include "Platform/Backends/SurfaceBackend.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"

int main(int argc, char** argv) {
    CLI::App app{"@NAME@: plays the game"};
    bool headless = false;
    bool tapBot = false;
    uint64_t frames = 0;
    std::string dataDir;
    std::string assets;
    std::string screenshot;
    app.add_flag("--headless", headless, "Run without a window, with a fixed frame time");
    app.add_flag("--tap-bot", tapBot, "Let a bot tap the screen until the level is won (exit 0 only if it is)");
    // The range refuses 0, so a `frames` of 0 further down can only mean that the option was not
    // given.
    app.add_option("--frames", frames, "Stop after this many frames (headless and screenshot default: 600)")
        ->check(CLI::Range(uint64_t{1}, uint64_t{100'000'000}));
    app.add_option("--data-dir", dataDir, "Folder for preferences and saves (else VELMORA_DATA_DIR)");
    app.add_option("--assets", assets, "The assets folder (else VELMORA_ASSETS_DIR, else the game's)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--screenshot", screenshot, "Write the last frame (--frames) to this PNG file; headless runs "
                                               "render offscreen");
    CLI11_PARSE(app, argc, argv);

    Engine::ContentPaths::SetDefaultAssetsRoot(GAME_ASSETS_DIR);
    if (!assets.empty()) Engine::ContentPaths::SetAssetsRoot(assets);
    // Set before the world and its scene exist, so that whatever they load or save can already use
    // the chosen folder.
    if (!dataDir.empty()) Engine::DataFolder::SetOverride(dataDir);
    // A windowed run without a screenshot keeps 0 here and passes it on to the loop; an explicit
    // count is left alone.
    if ((headless || !screenshot.empty()) && frames == 0) frames = 600;

    // The backend outlives the world, whose renderer frees GPU objects in the backend's context.
    Engine::BackendRequest request;
    request.window = !headless;
    request.picture = !screenshot.empty();
    Engine::MadeBackend made = Engine::BackendFactory::Create(request);
    if (!made.backend) {
        std::fprintf(stderr, "Cannot open a window or render offscreen: %s\n", made.error.c_str());
        return 2;
    }
    // Declared after `made`, so it is destroyed first on every way out, including the early return
    // when the scene fails to load.
    auto world = std::make_unique<Engine::World>();
    if (made.surface) {
        made.surface->AttachRenderer(*world);
        // The same count goes to the loop as its limit, which is what ties the picture to the last
        // frame.
        if (!screenshot.empty()) made.surface->RequestScreenshot(screenshot, frames);
    }
    Engine::Backend& backend = *made.backend;
    std::string error;
    if (!world->Scenes().LoadNow(0, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Holds only a reference to the backend, and stays idle unless `--tap-bot` routes the loop
    // through it.
    TapBot bot(backend);
    Engine::Backend& run = tapBot ? static_cast<Engine::Backend&>(bot) : backend;
    const Engine::PlayerLoopResult result = made.runLoop(run, *world, frames);
    std::printf("Played %llu frames\n", static_cast<unsigned long long>(result.frames));
    if (!tapBot) return 0;
    std::printf(bot.Won() ? "The level was won\n" : "The level was not won\n");
    // With the bot, 1 means the loop returned before a win was seen, the same code as a scene that
    // failed to load; 2 is used only when no backend could be made.
    return bot.Won() ? 0 : 1;
}
