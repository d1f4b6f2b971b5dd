#include "PlayerSession.h"

#include <cstdio>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "LiveContent.h"
#include "PlayerBackend.h"

#include "Managers/Settings/GameSettings.h"
#include "Managers/Splash.h"
#include "Platform/Analytics/AnalyticsUpload.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/UI/FontAtlasCache.h"

using namespace Engine;

namespace Candy {
namespace {

void ApplyToProcess(const PlayerOptions& options) {
    Log::SetVerbose(options.verbose);
    if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
    if (!options.assets.empty()) ContentPaths::SetAssetsRoot(options.assets);
    AnalyticsUpload::SetGameVersion(VELMORA_VERSION);
    AnalyticsUpload::SetCollectorOverride(options.analyticsUrl);
}

// Loading leaves much of the heap free (parsed documents, decoded files, the driver's shader building) but
// held by the allocator; once the level can be played it goes back to the system.
void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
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

} // namespace

std::optional<int> PlayerSession::Open(PlayerOptions& options) {
    ApplyToProcess(options);
    if (std::optional<int> exit = RecordedSession::Open(options, &_recorded)) return *exit;
    std::optional<int> scene = FindScene(options.scene);
    if (!scene) return UsageError;
    _scene = *scene;
    if (_recorded) {
        if (std::optional<int> exit = _recorded->Prepare(_scene)) return *exit;
    }
    // Fonts are packed once per data folder; a replay leaves the data folder alone.
    if (!Replaying()) FontAtlasCache::SetFolder(DataFolder::Path() / "cache" / "fonts");
    // The bot's run ends when its levels are played; other headless runs need a frame budget.
    if (options.frames == 0 && options.autoplay == 0 && (options.headless || !options.screenshot.empty()))
        options.frames = 300;
    return std::nullopt;
}

// --level names a level template by its 0-based index; one past the last would make the game pick a random
// level instead, so it is refused with the count.
bool PlayerSession::IsKnownLevel(int level) {
    const Ref<Game::Settings::GameSettings> settings = Game::Settings::GameSettings::Current();
    const int count = settings ? settings->totalLevelCount : 0;
    if (level < count) return true;
    std::fprintf(stderr, "--level %d: there are %d level templates, numbered 0 to %d\n", level, count,
                 count - 1);
    return false;
}

std::optional<int> PlayerSession::Start(const PlayerOptions& options, World& world, PlayerBackend& backend) {
    std::string error;
    if (!world.Scenes().LoadNow(_scene, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The splash shows nothing and loads the game scene: its frames go undrawn (and need not wait for a
    // window still opening).
    world.skipDrawingUntilSceneLoads = static_cast<bool>(FindComponent<Game::Scripts::UI::Splash>());
    if (options.watch) StartLiveContent();

    _player = std::make_unique<AutoplayBackend>(backend.Base(), options.autoplay, options.level);
    for (const std::string& tap : options.taps) {
        const size_t at = tap.rfind('@');
        _player->AddTap(tap.substr(0, at), std::stoull(tap.substr(at + 1)));
    }
    if (options.stay) _player->StayAfterLevels();
    // A replay plays the file's frames, no more.
    _run = _recorded ? &_recorded->Wrap(*_player, backend.Presenter()) : _player.get();
    _interactive = std::make_unique<FirstInteractiveFrame>(*_run, [&backend] {
        backend.StartPacing();
        ReturnFreeMemory();
    });
    _run = _interactive.get();
    return std::nullopt;
}

void PlayerSession::PrintEnd(const World& world) const {
    if (_recorded) _recorded->PrintEnd(world);
}

std::optional<int> PlayerSession::Finish() {
    return _recorded ? _recorded->Finish() : std::nullopt;
}

} // namespace Candy
