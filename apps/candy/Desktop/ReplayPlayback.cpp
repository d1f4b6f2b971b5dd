/*
 * Replays a recorded session against the process's shared state. Open checks the file and the
 * assets, Prepare sets the data folder, preferences and random seed from the header, Wrap builds
 * the backend over the reader, and Finish reports how far it got. They are called in that order,
 * and the object must outlive the run, since the backend uses its reader and the destructor takes
 * the data folder away.
 */
#include "ReplayPlayback.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "Platform/Analytics/AnalyticsUpload.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Replay/ContentHash.h"
#include "Platform/Runtime/Random.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"

namespace Candy {

std::unique_ptr<ReplayPlayback> ReplayPlayback::Open(const std::filesystem::path& file, std::string* error) {
    std::unique_ptr<Engine::SessionReader> reader = Engine::SessionReader::Open(file, error);
    if (!reader) return nullptr;
    const std::filesystem::path assets = Engine::ContentPaths::AssetsRoot();
    // Hashing the assets waits until the file has opened, so a damaged recording is refused
    // without that work.
    const auto content = Engine::ContentHash::Of(assets, error);
    if (!content) return nullptr;
    if (*content != reader->Header().contentHash) {
        if (error)
            *error =
                fmt::format("{} was recorded on other content ({:016x}); the assets in {} are {:016x}, so "
                            "it would not play the same",
                            file.string(), reader->Header().contentHash, assets.string(), *content);
        return nullptr;
    }
    // The constructor is private, out of reach of make_unique.
    return std::unique_ptr<ReplayPlayback>(new ReplayPlayback(file, std::move(reader)));
}

ReplayPlayback::~ReplayPlayback() {
    // Empty until Prepare has made its folder: a replay dropped before that leaves the shared
    // state alone.
    if (_dataFolder.empty()) return;
    Engine::Preferences::ResetShared();
    Engine::DataFolder::Clear();
    // With an error code remove_all reports a failure instead of throwing, and a throw from a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(_dataFolder, ignored);
}

bool ReplayPlayback::Prepare(std::string* error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-replay-XXXXXX").string();
    // mkdtemp writes the folder's real name over the six X's, so `pattern` is the path from here
    // on.
    if (::mkdtemp(pattern.data()) == nullptr) {
        if (error) *error = "Cannot make a data folder for the replay in " + pattern;
        return false;
    }
    _dataFolder = pattern;
    // The override must come before Shared(), so that the recorded values are not set in the
    // player's own preferences.
    Engine::DataFolder::SetOverride(_dataFolder);
    Engine::Preferences::ResetShared();
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    for (const auto& [key, value] : Header().preferences)
        preferences.SetInt(key, value);
    Engine::Random::Seed(Header().seed);
    Engine::AnalyticsUpload::SetKeptOnDevice(true);
    // Another version is only noted; differing content is what refuses a replay, in Open.
    if (Header().gameVersion != VELMORA_VERSION)
        std::fprintf(stderr, "Note: %s was recorded by version %s; this is version %s\n", _file.c_str(),
                     Header().gameVersion.c_str(), VELMORA_VERSION);
    std::printf("Replaying %s: %llu frames, scene '%s', level %d (displayed level %d), seed %u\n",
                _file.c_str(), static_cast<unsigned long long>(_reader->FrameCount()),
                Header().startScene.c_str(), Header().startLevel, Header().startDisplayedLevel,
                Header().seed);
    return true;
}

Engine::Backend& ReplayPlayback::Wrap(Engine::Backend* presenter) {
    _backend = std::make_unique<Engine::ReplayBackend>(*_reader, presenter);
    // The clock starts here, so the speed printed by Finish leaves out Open and Prepare. 600
    // frames in 2.5 s print as 240 frames per second.
    _started = std::chrono::steady_clock::now();
    return *_backend;
}

bool ReplayPlayback::Finish() const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
    const unsigned long long played = _backend ? _backend->FramesPlayed() : 0;
    std::printf("Replayed %llu of %llu frames in %.2f s (%.0f frames per second)\n", played,
                static_cast<unsigned long long>(_reader->FrameCount()), seconds,
                seconds > 0 ? static_cast<double>(played) / seconds : 0.0);
    return _backend && _backend->Finished();
}

} // namespace Candy
