// The desktop's recorded sessions: a replay played from its file, or the player's session recorded to one.
#include <cstdio>
#include <string>

#include "RecordedSession.h"
#include "ReplayLevelReport.h"
#include "ReplayPlayback.h"
#include "ReplayRecording.h"

#include "Platform/Content/SceneManager.h"

namespace Candy {
namespace {

// The build-list name of a scene the session found.
std::string SceneName(int index) {
    // The index is not checked: it must be that of a scene already found in the build list.
    return Engine::BuildList::NameOf(Engine::BuildList::Load(nullptr).scenes[static_cast<size_t>(index)]);
}

// One session, either replayed or recorded: the command line refuses both together, and Open makes
// this object only when one of the paths is given. Wrap relies on that when it takes `_recording`
// for lack of a replay, and on Prepare having succeeded first.
class SessionFile final : public RecordedSession {
public:
    SessionFile(std::unique_ptr<ReplayPlayback> replay, std::string recordTo)
        : _replay(std::move(replay)), _recordTo(std::move(recordTo)) {}

    std::optional<int> Prepare(int scene) override {
        std::string error;
        if (_replay && !_replay->Prepare(&error)) {
            std::fprintf(stderr, "Cannot replay: %s\n", error.c_str());
            return UsageError;
        }
        // An empty path means that nothing is recorded, as in a replay; `scene` matters only to a
        // recording.
        if (_recordTo.empty()) return std::nullopt;
        _recording = ReplayRecording::Start(_recordTo, SceneName(scene), &error);
        if (!_recording) {
            std::fprintf(stderr, "Cannot record: %s\n", error.c_str());
            return UsageError;
        }
        return std::nullopt;
    }

    bool Replaying() const override { return _replay != nullptr; }

    Engine::Backend& Wrap(Engine::Backend& player, Engine::Backend* presenter) override {
        // A replay plays the file's input, not the bot's or the platform's.
        Engine::Backend& run = _replay ? _replay->Wrap(presenter) : _recording->Wrap(player);
        // The report goes outermost in both cases, so a recording and its replay print their level
        // lines from the same place in the frame.
        _report = std::make_unique<ReplayLevelReport>(run);
        return *_report;
    }

    void PrintEnd(const Engine::World& world) const override { ReplayLevelReport::PrintEnd(world); }

    // A value is the exit code of a session that ended badly: a replay cut short or a recording
    // that could not be written. No value leaves the exit code to the caller.
    std::optional<int> Finish() override {
        if (_replay && !_replay->Finish()) {
            std::fprintf(stderr, "The replay stopped before the end of the recording\n");
            return 1;
        }
        std::string error;
        if (_recording && !_recording->Finish(&error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return std::nullopt;
    }

private:
    std::unique_ptr<ReplayPlayback> _replay;
    std::string _recordTo;
    std::unique_ptr<ReplayRecording> _recording;
    // Declared last and so destroyed first, before the replay or recording whose backend it refers
    // to.
    std::unique_ptr<ReplayLevelReport> _report;
};

} // namespace

// Without --replay or --record `session` is left untouched and no value is returned, so the caller
// tells a plain run by the pointer. A value means that the replay was refused.
std::optional<int> RecordedSession::Open(PlayerOptions& options, std::unique_ptr<RecordedSession>* session) {
    if (options.replay.empty() && options.record.empty()) return std::nullopt;
    // A replay is refused before anything runs or touches a data folder.
    std::unique_ptr<ReplayPlayback> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = ReplayPlayback::Open(options.replay, &error);
        if (!replay) {
            std::fprintf(stderr, "Cannot replay: %s\n", error.c_str());
            return UsageError;
        }
        // The recording decides the starting scene. No choice of the player's is lost, since
        // --replay excludes --scene.
        options.scene = replay->Header().startScene;
    }
    *session = std::make_unique<SessionFile>(std::move(replay), options.record);
    return std::nullopt;
}

} // namespace Candy
