#pragma once
// `candy --replay FILE`: refuses a file that cannot be replayed exactly (damaged, truncated, oversized,
// foreign, or recorded on other content) before anything runs, then plays the session from the state it
// recorded: its seed, its scene and its preferences, in a temporary data folder of its own, so the player's
// data folder is neither read nor written.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Replay/ReplayBackend.h"
#include "Platform/Replay/SessionReader.h"

namespace Candy {

class ReplayPlayback {
public:
    // nullptr with `error` naming the file and the problem.
    static std::unique_ptr<ReplayPlayback> Open(const std::filesystem::path& file, std::string* error);
    // Removes the temporary data folder.
    ~ReplayPlayback();

    const Engine::SessionHeader& Header() const { return _reader->Header(); }
    // Puts the recorded starting state in place; false with `error` when no temporary folder can be made.
    bool Prepare(std::string* error);
    // The backend to run; `presenter` (a window or offscreen surface) may be null.
    Engine::Backend& Wrap(Engine::Backend* presenter);
    // Prints how much was played and how fast; false when the replay stopped before the recording's end.
    bool Finish() const;

private:
    ReplayPlayback(std::filesystem::path file, std::unique_ptr<Engine::SessionReader> reader)
        : _file(std::move(file)), _reader(std::move(reader)) {}

    std::filesystem::path _file;
    std::unique_ptr<Engine::SessionReader> _reader;
    std::unique_ptr<Engine::ReplayBackend> _backend;
    std::filesystem::path _dataFolder;
    std::chrono::steady_clock::time_point _started;
};

} // namespace Candy
