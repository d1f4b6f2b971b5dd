/*
 * Records a session so that it can be played again from the same start. Start writes the starting
 * state into the header, creates the file and seeds the generator; Wrap puts the recorder around
 * the live backend, and Finish closes the file after the last frame. The recorder refers to the
 * writer owned here, so this object must outlive the run.
 */
#include "ReplayRecording.h"

#include <cstdio>
#include <random>

#include "Managers/LevelManager.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Replay/ContentHash.h"
#include "Platform/Runtime/Random.h"
#include "Platform/Storage/Preferences.h"

namespace Candy {

using Velmora::Managers::LevelManager;

std::unique_ptr<ReplayRecording> ReplayRecording::Start(const std::filesystem::path& file,
                                                        const std::string& scene, std::string* error) {
    const auto content = Engine::ContentHash::Of(Engine::ContentPaths::AssetsRoot(), error);
    if (!content) return nullptr;
    Engine::SessionHeader header;
    header.gameVersion = VELMORA_VERSION;
    header.contentHash = *content;
    // The one draw from outside the session: every later random number follows from it.
    header.seed = std::random_device{}();
    header.startScene = scene;
    const Engine::Preferences& preferences = Engine::Preferences::Shared();
    header.preferences = preferences.Values();
    // ReplayPlayback only prints these two; the level it starts from comes with the preferences
    // above. 0 is the fallback for a key that was never stored.
    header.startLevel = preferences.GetInt(LevelManager::CurrentLevelIndexKey, 0);
    header.startDisplayedLevel = preferences.GetInt(LevelManager::DisplayingLevelKey, 0);
    std::unique_ptr<Engine::SessionWriter> writer = Engine::SessionWriter::Create(file, header, error);
    if (!writer) return nullptr;
    // Seeded only once the file exists, so a failed start leaves the generator as it was. It has
    // to be the header's seed, which Prepare uses in the replay.
    Engine::Random::Seed(header.seed);
    std::printf("Recording to %s: scene '%s', level %d (displayed level %d), seed %u, content %016llx\n",
                file.c_str(), scene.c_str(), header.startLevel, header.startDisplayedLevel, header.seed,
                static_cast<unsigned long long>(header.contentHash));
    return std::unique_ptr<ReplayRecording>(new ReplayRecording(std::move(writer)));
}

Engine::Backend& ReplayRecording::Wrap(Engine::Backend& live) {
    _backend = std::make_unique<Engine::RecordingBackend>(live, *_writer);
    return *_backend;
}

bool ReplayRecording::Finish(std::string* error) {
    // `_writer` keeps the counts, so they are printed only for a file that ended well.
    if (!_writer->Finish(error)) return false;
    std::printf("Recorded %llu frames in %llu bytes to %s\n",
                static_cast<unsigned long long>(_writer->FramesWritten()),
                static_cast<unsigned long long>(_writer->BytesWritten()), _writer->Path().c_str());
    return true;
}

} // namespace Candy
