// The desktop player's command line, with CLI11: every option, its help and its checks.
#include <cmath>
#include <string>

#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "Platform/Runtime/Application.h"

using Engine::Application;

namespace Candy {
namespace {

// An empty path would quietly mean "none" (or, for the data folder, the default one): refused instead.
const CLI::Validator NonEmpty(
    [](const std::string& text) { return text.empty() ? std::string("an empty value is not allowed") : std::string(); },
    "NOT EMPTY");

// A range check alone lets NaN through, since every comparison with it is false.
const CLI::Validator FiniteNumber(
    [](const std::string& text) {
        // The parsed value serves only this check and is then dropped. "abc" fails to parse and
        // "inf" parses but is not finite, so both get the message; an empty string is CLI11's sign
        // for a valid value.
        double value = 0;
        if (CLI::detail::lexical_cast(text, value) && std::isfinite(value)) return std::string();
        return "'" + text + "' is not a finite number";
    },
    "FINITE");

// --record and --replay. A replay takes its start, frames and frame times from the file and plays no bot; a
// designer's --level jump is not part of a recording, so neither may use it.
void AddSessionOptions(CLI::App& app, PlayerOptions& options) {
    CLI::Option* record = app.add_option("--record", options.record,
                                         "Record the session (input, frame times, seed) to this file")
                                ->check(NonEmpty);
    CLI::Option* replay = app.add_option(
        "--replay", options.replay,
        "Play a recorded session again, from its own starting state (the data folder is not used)")
                                ->check(NonEmpty);
    // CLI11 enters an exclusion on both options, so one call refuses the pair in either order.
    replay->excludes(record);
    for (const char* other :
         {"--data-dir", "--scene", "--frames", "--frame-time", "--screenshot", "--autoplay", "--analytics-url", "--tap",
          "--stay"})
        replay->excludes(other);
    // Only development builds have --level. Parse adds --watch in the same block, so finding the
    // one vouches for the other; excluding a name the app does not know would throw.
    if (app.get_option_no_throw("--level") != nullptr) {
        replay->excludes("--level");
        record->excludes("--level");
        // Content that changes under a session would make it another session.
        replay->excludes("--watch");
        record->excludes("--watch");
    }
}

} // namespace

// Binds each option to its field in `options`, then parses once. No value means that the run goes
// on; help and version give CLI11's exit code, and a bad option gives UsageError.
std::optional<int> CommandLine::Parse(int argc, char** argv, PlayerOptions& options) {
    CLI::App app{"candy: plays the game"};
    app.set_version_flag("--version", VELMORA_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window, with a fixed frame time");
    // The handle is kept for --stay, which needs this option.
    CLI::Option* frames = app.add_option("--frames", options.frames, "Stop after this many frames (headless default: 300)")
        ->check(CLI::Range(uint64_t{1}, uint64_t{100'000'000}));
    // The range runs from 0.0001, ten thousand frames per second of game time, to 1, a single
    // frame per second.
    app.add_option("--frame-time", options.frameTime, "Seconds per frame when headless")
        ->check(FiniteNumber)
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--data-dir", options.dataDir, "Folder for preferences and saves (else VELMORA_DATA_DIR)")
        ->check(NonEmpty);
    // ExistingDirectory looks at the disk while parsing, so a missing folder or a plain file is
    // refused here. An empty path fails it too, so NonEmpty is not needed.
    app.add_option("--assets", options.assets, "The assets folder (else VELMORA_ASSETS_DIR)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--scene", options.scene, "Scene to start in, by name or build index");
    app.add_flag("--verbose", options.verbose, "Also print debug lines (per-frame traces) to the console");
    app.add_flag("--no-touch", options.noTouch, "Report no touch screen (windows: no mouse-as-touch)");
    app.add_option(
        "--screenshot", options.screenshot,
        "Write the last frame (--frames, default 300) to this PNG file; headless runs render offscreen")
        ->check(NonEmpty);
    app.add_option("--width", options.width, "Window or offscreen width in pixels")
        ->check(CLI::Range(16, 8192));
    app.add_option("--height", options.height, "Window or offscreen height in pixels")
        ->check(CLI::Range(16, 8192));
    // 0 is AutoplayBackend's value for "no bot", so the range starts at 1: asking for the bot
    // means at least one level.
    app.add_option(
           "--autoplay", options.autoplay,
           "Let the bot play this many levels from the stored progress, one line per level; exit 0 only "
           "if it won them all")
        ->check(CLI::Range(1, 1'000'000));
    // In other builds these options are not registered at all, so giving one is a parse error like
    // any unknown name.
    if (Application::IsDevelopmentBuild()) {
        app.add_flag("--debug-draw", options.debugDraw, "Draw debug shapes over the scene");
        app.add_flag("--inspector", options.inspector,
                     "Open the inspector at start (F1 or a three-finger tap toggles it in a window)");
        app.add_flag("--watch", options.watch,
                     "Apply content saved under the assets folder to the running game (templates, assets, "
                     "scenes, meshes, level shapes)");
        app.add_option("--level", options.level,
                       "Play this level template first, by its 0-based index (Levels/Level<N>, not the level "
                       "number on screen); the stored progress is kept")
            ->check(CLI::Range(0, 1'000'000));
    }
    app.add_option("--analytics-url", options.analyticsUrl,
                   "Send analytics events to this collector (http:// or https://), over the settings asset's")
        ->check([](const std::string& url) {
            return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0
                       ? std::string{}
                       : std::string{"the collector URL must start with http:// or https://"};
        });
    app.add_option("--tap", options.taps,
                   "Tap the middle of the active UI object NAME on frame FRAME (NAME@FRAME; repeatable), for "
                   "pictures of the menus")
        ->check([](const std::string& value) {
            // The last '@' splits the value, so a name may itself contain one: "A@B@60" is the
            // object "A@B" on frame 60. The length counts the '@', so at most nine digits pass, up
            // to 999999999; "Settings@60" has 11 - 8 = 3.
            const size_t at = value.rfind('@');
            if (at == std::string::npos || at == 0 || at + 1 == value.size() ||
                value.find_first_not_of("0123456789", at + 1) != std::string::npos || value.size() - at > 10)
                return std::string("expected NAME@FRAME, as in Settings@60");
            return std::string();
        });
    // With this flag AutoplayBackend no longer ends the run after its last level, so a frame limit
    // has to be given.
    app.add_flag("--stay", options.stay,
                 "Once the bot's levels are played, keep running without its finger until --frames")
        ->needs(frames);
    // Has to follow the options above, because it excludes them by name and CLI11 throws for a
    // name not yet registered.
    AddSessionOptions(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // Help and version are ParseErrors too in CLI11, so their handlers must stand before the
        // general one, or both would end as usage errors.
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        // Called for the message it prints; CLI11's own code for the error is dropped, so every
        // bad option ends with the same exit code.
        app.exit(error);
        return UsageError;
    }
    return std::nullopt;
}

} // namespace Candy
