#pragma once
// Reads a recorded session, and refuses it whole before a single frame is played: a file that is too
// large, foreign, of another format version, truncated, damaged (checksum) or inconsistent anywhere
// (header, any frame, the frame count) yields no reader and an error naming the file and the problem.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Input/InputFrame.h"
#include "Platform/Replay/SessionHeader.h"

namespace Engine {

class SessionReader {
public:
    static std::unique_ptr<SessionReader> Open(const std::filesystem::path& path, std::string* error);
    // The same checks on bytes in memory; `label` names them in errors. `maxDecodedBytes` bounds the
    // snapshots all frames decode to (a lower bound lets a test reach it without decoding a gigabyte).
    static std::unique_ptr<SessionReader> FromBytes(std::string bytes, std::string_view label,
                                                    std::string* error,
                                                    std::uint64_t maxDecodedBytes = MaxDecodedBytes());

    static std::uint64_t MaxDecodedBytes();

    const SessionHeader& Header() const { return _header; }
    std::uint64_t FrameCount() const { return _frameCount; }
    std::uint64_t FramesRead() const { return _framesRead; }
    std::uint64_t FileBytes() const { return _bytes.size(); }

    // The next frame's time and input (reusing `frame`'s storage); false after the last frame.
    bool Next(float& frameTime, InputFrame& frame);
    // Back to the first frame.
    void Rewind();

private:
    SessionReader() = default;
    // Decodes one frame at the cursor; false with `error` when it is malformed.
    bool Decode(float& frameTime, InputFrame& frame, std::string* error);

    std::string _bytes;
    SessionHeader _header;
    std::size_t _framesBegin = 0, _framesEnd = 0, _cursor = 0;
    std::uint64_t _frameCount = 0, _framesRead = 0;
    std::string _previous, _current;
};

} // namespace Engine
