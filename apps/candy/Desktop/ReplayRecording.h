#pragma once
// `candy --record FILE`: seeds the shared generator afresh, notes where the session starts (scene, level,
// the whole preferences store, the content hash) and records every frame the player runs.
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Replay/RecordingBackend.h"
#include "Platform/Replay/SessionWriter.h"

namespace Candy {

class ReplayRecording {
public:
    // nullptr with `error` when the content cannot be hashed or the file cannot be started.
    static std::unique_ptr<ReplayRecording> Start(const std::filesystem::path& file, const std::string& scene,
                                                  std::string* error);

    // The backend to run: `live` with every frame recorded.
    Engine::Backend& Wrap(Engine::Backend& live);
    // Ends the file; false with `error` when writing failed at any point.
    bool Finish(std::string* error);

private:
    explicit ReplayRecording(std::unique_ptr<Engine::SessionWriter> writer) : _writer(std::move(writer)) {}

    std::unique_ptr<Engine::SessionWriter> _writer;
    std::unique_ptr<Engine::RecordingBackend> _backend;
};

} // namespace Candy
