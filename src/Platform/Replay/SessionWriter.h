#pragma once
// Writes a recorded session frame by frame. The bytes go to the file's temporary sibling as they come and
// the finished file is moved over `path` only by Finish, so an unfinished session never replaces a good
// recording. Steady-state frames allocate nothing (the buffers keep their capacity).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Input/InputFrame.h"
#include "Platform/Replay/SessionHeader.h"
#include "Platform/Storage/Crc32.h"

namespace Engine {

class SessionWriter {
public:
    // nullptr with `error` saying why when the header exceeds the format's limits or the file cannot be
    // created.
    static std::unique_ptr<SessionWriter> Create(const std::filesystem::path& path,
                                                 const SessionHeader& header, std::string* error);
    // Without Finish the temporary file is removed.
    ~SessionWriter();
    SessionWriter(const SessionWriter&) = delete;
    SessionWriter& operator=(const SessionWriter&) = delete;

    // Appends one frame; false once anything failed (the first problem is kept for Finish).
    bool WriteFrame(float frameTime, const InputFrame& frame);
    // Ends the file, syncs it and moves it over the path; false with `error` when this or any frame failed.
    bool Finish(std::string* error);

    std::uint64_t FramesWritten() const { return _frames; }
    std::uint64_t BytesWritten() const { return _bytes; }
    const std::filesystem::path& Path() const { return _path; }

private:
    SessionWriter(std::filesystem::path path, std::FILE* file);
    bool Append(const std::string& bytes);
    bool Fail(std::string problem);

    std::filesystem::path _path, _temporary;
    std::FILE* _file;
    std::string _previous, _current, _record, _error;
    // What the reader will make of each frame: a frame it would refuse is refused here, while recording.
    InputFrame _readBack;
    Crc32 _crc;
    std::uint64_t _frames = 0, _bytes = 0, _decodedBytes = 0;
    bool _finished = false;
};

} // namespace Engine
