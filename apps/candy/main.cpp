// The player: plays the first scene of the build list (or the one named) in a window, or headless.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#ifndef __EMSCRIPTEN__
#include <CLI/CLI.hpp>
#endif

#include "AutoplayBackend.h"
#include "CandyInspectorPanel.h"
#include "LiveContent.h"
#include "FirstInteractiveFrame.h"
#include "ReplayLevelReport.h"
#include "ReplayPlayback.h"
#include "ReplayRecording.h"

#include "Platform/Analytics/AnalyticsUpload.h"
#include "Managers/Settings/GameSettings.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Backends/PlayerLoop.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Log/Log.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/UI/FontAtlasCache.h"

using namespace Engine;

namespace {

constexpr int UsageError = 2;

struct Options {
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

#ifndef __EMSCRIPTEN__
// An empty path would quietly mean "none" (or, for the data folder, the default one): refused instead.
const CLI::Validator NonEmpty(
    [](const std::string& text) { return text.empty() ? std::string("an empty value is not allowed") : std::string(); },
    "NOT EMPTY");

// A range check alone lets NaN through, since every comparison with it is false.
const CLI::Validator FiniteNumber(
    [](const std::string& text) {
        double value = 0;
        if (CLI::detail::lexical_cast(text, value) && std::isfinite(value)) return std::string();
        return "'" + text + "' is not a finite number";
    },
    "FINITE");
#endif

// --level names a level template by its 0-based index; one past the last would make the game pick a random
// level instead, so it is refused with the count.
bool IsKnownLevel(int level) {
    const Ref<Game::Settings::GameSettings> settings = Game::Settings::GameSettings::Current();
    const int count = settings ? settings->totalLevelCount : 0;
    if (level < count) return true;
    std::fprintf(stderr, "--level %d: there are %d level templates, numbered 0 to %d\n", level, count, count - 1);
    return false;
}

// A scene named by build index ("1") or by name ("Game").
std::optional<int> FindScene(const std::string& wanted) {
    std::string problem;
    BuildList build = BuildList::Load(&problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return std::nullopt;
    }
    if (wanted.empty()) return build.scenes.empty() ? std::nullopt : std::optional<int>(0);
    for (size_t i = 0; i < build.scenes.size(); ++i)
        if (BuildList::NameOf(build.scenes[i]) == wanted || std::to_string(i) == wanted)
            return static_cast<int>(i);
    std::fprintf(stderr, "--scene: no scene '%s' in the build list\n", wanted.c_str());
    return std::nullopt;
}

#ifndef __EMSCRIPTEN__
// --record and --replay. A replay takes its start, frames and frame times from the file and plays no bot; a
// designer's --level jump is not part of a recording, so neither may use it.
void AddSessionOptions(CLI::App& app, Options& options) {
    CLI::Option* record = app.add_option("--record", options.record,
                                         "Record the session (input, frame times, seed) to this file")
                                ->check(NonEmpty);
    CLI::Option* replay = app.add_option(
        "--replay", options.replay,
        "Play a recorded session again, from its own starting state (the data folder is not used)")
                                ->check(NonEmpty);
    replay->excludes(record);
    for (const char* other :
         {"--data-dir", "--scene", "--frames", "--frame-time", "--screenshot", "--autoplay", "--analytics-url", "--tap",
          "--stay"})
        replay->excludes(other);
    if (app.get_option_no_throw("--level") != nullptr) {
        replay->excludes("--level");
        record->excludes("--level");
        // Content that changes under a session would make it another session.
        replay->excludes("--watch");
        record->excludes("--watch");
    }
}
#endif

// The build-list name of a scene FindScene found.
std::string SceneName(int index) {
    return BuildList::NameOf(BuildList::Load(nullptr).scenes[static_cast<size_t>(index)]);
}

size_t CountObjects(const Scene& scene) {
    size_t count = 0;
    auto walk = [&](auto& self, const SceneObject& object) -> void {
        ++count;
        for (const auto& child : object.Children())
            self(self, *child);
    };
    for (const auto& root : scene.Roots())
        walk(walk, *root);
    return count;
}

#ifndef __EMSCRIPTEN__
// Fills `options` from the command line; gives the exit code when the run ends there (help, a bad option).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options) {
    CLI::App app{"candy: plays the game"};
    app.set_version_flag("--version", VELMORA_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window, with a fixed frame time");
    CLI::Option* frames = app.add_option("--frames", options.frames, "Stop after this many frames (headless default: 300)")
        ->check(CLI::Range(uint64_t{1}, uint64_t{100'000'000}));
    app.add_option("--frame-time", options.frameTime, "Seconds per frame when headless")
        ->check(FiniteNumber)
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--data-dir", options.dataDir, "Folder for preferences and saves (else VELMORA_DATA_DIR)")
        ->check(NonEmpty);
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
    app.add_option(
           "--autoplay", options.autoplay,
           "Let the bot play this many levels from the stored progress, one line per level; exit 0 only "
           "if it won them all")
        ->check(CLI::Range(1, 1'000'000));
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
            const size_t at = value.rfind('@');
            if (at == std::string::npos || at == 0 || at + 1 == value.size() ||
                value.find_first_not_of("0123456789", at + 1) != std::string::npos || value.size() - at > 10)
                return std::string("expected NAME@FRAME, as in Settings@60");
            return std::string();
        });
    app.add_flag("--stay", options.stay,
                 "Once the bot's levels are played, keep running without its finger until --frames")
        ->needs(frames);
    AddSessionOptions(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return UsageError;
    }
    return std::nullopt;
}
#else
// The page's command line is what web/storage.js gives it: the data folder, on the browser's storage. The
// parser, and the recorder and the replayer behind its other options, stay out of the page's download.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--data-dir" && i + 1 < argc) {
            options.dataDir = argv[++i];
            continue;
        }
        std::fprintf(stderr, "The page takes --data-dir FOLDER only, not '%s'\n", argv[i]);
        return UsageError;
    }
    return std::nullopt;
}
#endif

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::optional<int> exit = ParseCommandLine(argc, argv, options)) return *exit;

    Log::SetVerbose(options.verbose);
    if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
    if (!options.assets.empty()) ContentPaths::SetAssetsRoot(options.assets);
    AnalyticsUpload::SetGameVersion(VELMORA_VERSION);
    AnalyticsUpload::SetCollectorOverride(options.analyticsUrl);
    // A replay is refused before anything runs or touches a data folder.
    std::unique_ptr<Candy::ReplayPlayback> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = Candy::ReplayPlayback::Open(options.replay, &error);
        if (!replay) {
            std::fprintf(stderr, "Cannot replay: %s\n", error.c_str());
            return UsageError;
        }
        options.scene = replay->Header().startScene;
    }
    std::optional<int> scene = FindScene(options.scene);
    if (!scene) return UsageError;
    std::string sessionError;
    if (replay && !replay->Prepare(&sessionError)) {
        std::fprintf(stderr, "Cannot replay: %s\n", sessionError.c_str());
        return UsageError;
    }
    std::unique_ptr<Candy::ReplayRecording> recording;
    if (!options.record.empty()) {
        recording = Candy::ReplayRecording::Start(options.record, SceneName(*scene), &sessionError);
        if (!recording) {
            std::fprintf(stderr, "Cannot record: %s\n", sessionError.c_str());
            return UsageError;
        }
    }

    // Fonts are packed once per data folder; a replay leaves the data folder alone.
    if (!replay) FontAtlasCache::SetFolder(DataFolder::Path() / "cache" / "fonts");

    // The bot's run ends when its levels are played; other headless runs need a frame budget.
    if (options.frames == 0 && options.autoplay == 0 && (options.headless || !options.screenshot.empty()))
        options.frames = 300;

    // Windows and offscreen pictures go through SDL; headless runs without a picture need no GL at all. The
    // backend (and its GL context) outlives the world, whose renderer frees GPU objects in it.
    std::unique_ptr<Backend> backend;
    SdlBackend* sdl = nullptr;
    // The world, the backends and the bot's player live on the heap: in the browser the player loop never
    // returns and main's stack is given back.
    auto worldOwner = std::make_unique<World>();
    World& world = *worldOwner;
    world.debugDrawing = options.debugDraw;
    if (options.level && !IsKnownLevel(*options.level)) return UsageError;
    if (!options.headless || !options.screenshot.empty()) {
        SdlBackend::Options sdlOptions;
        sdlOptions.offscreen = options.headless;
        sdlOptions.width = options.width;
        sdlOptions.height = options.height;
        sdlOptions.offscreenFrameTime = options.frameTime;
        sdlOptions.mouseAsTouch = !options.noTouch;
        // The start-up frames go out unpaced until the first level can be played.
        sdlOptions.paceFromFirstFrame = false;
        std::string error;
        std::unique_ptr<SdlBackend> created = SdlBackend::Create(sdlOptions, &error);
        if (!created && !options.headless) {
            std::fprintf(stderr, "Cannot open a window: %s\n", error.c_str());
            return UsageError;
        }
        if (!created) {
            std::fprintf(stderr, "Cannot render offscreen: %s; running without rendering\n", error.c_str());
        } else if (Renderer& renderer = created->AttachRenderer(world); !renderer.Ready()) {
            std::fprintf(stderr, "The renderer cannot start: %s\n", renderer.Error().c_str());
            if (!options.headless) return UsageError;
        } else {
            sdl = created.get();
            if (!options.screenshot.empty()) sdl->RequestScreenshot(options.screenshot, options.frames);
#ifdef VELMORA_INSPECTOR
            // Made closed in every development window, so that F1 finds it; closed it draws nothing.
            Candy::AddCandyPanel(sdl->Inspector());
            sdl->Inspector().SetOpen(options.inspector);
#endif
            backend = std::move(created);
        }
    }
    if (!backend) backend = std::make_unique<HeadlessBackend>(options.frameTime, !options.noTouch);

    std::string error;
    if (!world.Scenes().LoadNow(*scene, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (options.watch) Candy::StartLiveContent();

    auto playerOwner = std::make_unique<AutoplayBackend>(*backend, options.autoplay, options.level);
    AutoplayBackend& player = *playerOwner;
    for (const std::string& tap : options.taps) {
        const size_t at = tap.rfind('@');
        player.AddTap(tap.substr(0, at), std::stoull(tap.substr(at + 1)));
    }
    if (options.stay) player.StayAfterLevels();
    // Recorded and replayed sessions report each finished level; a replay plays the file's frames, no more.
    Backend* run = &player;
    if (replay) run = &replay->Wrap(sdl);
    if (recording) run = &recording->Wrap(player);
    std::unique_ptr<Candy::ReplayLevelReport> report;
    if (replay || recording) {
        report = std::make_unique<Candy::ReplayLevelReport>(*run);
        run = report.get();
    }
    auto interactiveOwner = std::make_unique<FirstInteractiveFrame>(*run, [sdl] {
        if (sdl) sdl->StartPacing();
    });
    run = interactiveOwner.get();
    PlayerLoopResult result = PlayerLoop::Run(*run, world, replay ? 0 : options.frames);
    if (report) Candy::ReplayLevelReport::PrintEnd(world);
    std::printf("Played scene '%s' for %llu frames (%.2f s of game time); %zu objects in it, %zu kept across "
                "loads; target frame rate %d\n",
                world.Scenes().ActiveScene().name.c_str(), static_cast<unsigned long long>(result.frames),
                Time::GameTime(), CountObjects(world.ActiveScene()), CountObjects(world.KeptScene()),
                Application::TargetFrameRate());
    if (replay && !replay->Finish()) {
        std::fprintf(stderr, "The replay stopped before the end of the recording\n");
        return 1;
    }
    if (recording && !recording->Finish(&sessionError)) {
        std::fprintf(stderr, "%s\n", sessionError.c_str());
        return 1;
    }
    if (!options.screenshot.empty() && !(sdl && sdl->ScreenshotWritten())) {
        std::fprintf(stderr, "No screenshot written to %s\n", options.screenshot.c_str());
        return 1;
    }
    if (options.autoplay > 0 && !player.AllSucceeded()) {
        std::printf("The bot won %d of %d levels\n", player.LevelsWon(), options.autoplay);
        return 1;
    }
    return 0;
}
