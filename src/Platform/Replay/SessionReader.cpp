/*
 * Loads a recording into memory, checks it throughout and then hands out its frames one by one.
 * Open reads the file and FromBytes does the checks: magic, version, end marker, checksum, header,
 * then a trial decode of each frame. Decode serves both that trial and Next, and depends on the
 * cursor and the previous snapshot moving together, since each frame is stored as changes to the
 * one before. Frames can therefore be read only forwards, with Rewind as the way back to the
 * start.
 */
#include "Platform/Replay/SessionReader.h"

#include <system_error>

#include <fmt/format.h>

#include "Platform/Replay/ByteReader.h"
#include "Platform/Replay/FrameDelta.h"
#include "Platform/Replay/InputSnapshot.h"
#include "Platform/Replay/SessionFormat.h"
#include "Platform/Storage/Crc32.h"
#include "Platform/Storage/FileSystem.h"

namespace Engine {
namespace {

std::uint64_t ReadU64(std::string_view bytes, std::size_t at) {
    ByteReader in(bytes.substr(at, 8));
    return in.U64();
}

} // namespace

std::unique_ptr<SessionReader> SessionReader::Open(const std::filesystem::path& path, std::string* error) {
    const std::string label = path.string();
    std::error_code code;
    const auto size = std::filesystem::file_size(path, code);
    // Refuses an oversized file before reading it. If the size cannot be had, the read below is
    // given the same limit and its status decides.
    if (!code && size > SessionFormat::MaxFileBytes) {
        if (error)
            *error = fmt::format("{} is {} bytes, over the {} MiB a recording may have", label, size,
                                 SessionFormat::MaxFileBytes / (1024 * 1024));
        return nullptr;
    }
    std::string bytes;
    if (FileStatus s = FileSystem::Default().ReadFile(path, bytes, SessionFormat::MaxFileBytes); !s) {
        if (error) *error = "Cannot read the recording: " + s.Message();
        return nullptr;
    }
    return FromBytes(std::move(bytes), label, error);
}

std::uint64_t SessionReader::MaxDecodedBytes() {
    return SessionFormat::MaxDecodedBytes;
}

std::unique_ptr<SessionReader> SessionReader::FromBytes(std::string bytes, std::string_view label,
                                                        std::string* error, std::uint64_t maxDecodedBytes) {
    auto refuse = [&](std::string_view problem) -> std::unique_ptr<SessionReader> {
        if (error) *error = fmt::format("{} {}", label, problem);
        return nullptr;
    };
    // A view into bytes, so it must not be used after bytes is moved into the reader.
    const std::string_view file = bytes;
    if (file.size() > SessionFormat::MaxFileBytes) return refuse("is larger than a recording may be");
    if (file.size() < SessionFormat::Magic.size() ||
        file.substr(0, SessionFormat::Magic.size()) != SessionFormat::Magic)
        return refuse("is not a recording of this game (its first bytes are not a recording's)");
    if (file.size() < SessionFormat::PreambleBytes + SessionFormat::TrailerBytes)
        return refuse(fmt::format("is truncated: {} bytes cannot hold a recording", file.size()));
    ByteReader preamble(file.substr(SessionFormat::Magic.size()));
    const std::uint16_t version = preamble.U16();
    const std::uint32_t headerBytes = preamble.U32();
    if (version != SessionFormat::Version)
        return refuse(fmt::format("was written in recording format {}; this build reads format {}", version,
                                  SessionFormat::Version));
    // The trailer is located from the end: in a file of 100 bytes the marker starts at 92, the
    // checksum at 88 and the frame count at 80.
    const std::size_t endMarkerAt = file.size() - SessionFormat::EndMarker.size();
    if (file.substr(endMarkerAt) != SessionFormat::EndMarker)
        return refuse("is truncated: it does not end as a finished recording does");
    const std::size_t crcAt = endMarkerAt - 4;
    ByteReader crcField(file.substr(crcAt, 4));
    if (crcField.U32() != Crc32::Of(file.substr(0, crcAt)))
        return refuse("is damaged: its checksum does not match its contents");
    const std::size_t countAt = crcAt - 8;
    // The size check above keeps countAt at 14 or more, so the subtraction cannot wrap.
    if (headerBytes > SessionFormat::MaxHeaderBytes || headerBytes > countAt - SessionFormat::PreambleBytes)
        return refuse("is damaged: its header length reaches past its frames");

    std::unique_ptr<SessionReader> reader(new SessionReader());
    std::string problem;
    if (!SessionFormat::ReadHeader(file.substr(SessionFormat::PreambleBytes, headerBytes), reader->_header,
                                   &problem))
        return refuse("is damaged: " + problem);
    reader->_framesBegin = SessionFormat::PreambleBytes + headerBytes;
    reader->_framesEnd = countAt;
    const std::uint64_t declared = ReadU64(file, countAt);
    reader->_bytes = std::move(bytes);
    // Room for the largest snapshot FrameDelta::Read accepts, so decoding need not grow the
    // buffers.
    reader->_previous.reserve(InputSnapshot::MaxBytes);
    reader->_current.reserve(InputSnapshot::MaxBytes);

    // Every frame is decoded once now, so that nothing malformed is met halfway through a replay.
    reader->Rewind();
    float frameTime = 0;
    InputFrame frame;
    std::uint64_t frames = 0, decoded = 0;
    while (reader->_cursor < reader->_framesEnd) {
        if (!reader->Decode(frameTime, frame, &problem))
            return refuse(fmt::format("is damaged: frame {}: {}", frames + 1, problem));
        ++frames;
        // Decode has just swapped the new snapshot into _previous, so this adds its size. A
        // repeated frame adds its whole length although it took one byte in the file.
        decoded += reader->_previous.size();
        if (decoded > maxDecodedBytes)
            return refuse(fmt::format("is refused: by frame {} its frames decode to more than the {} bytes of "
                                      "input a recording may hold",
                                      frames, maxDecodedBytes));
    }
    if (frames != declared)
        return refuse(fmt::format("is damaged: it holds {} frames but its end says {}", frames, declared));
    // Next stops at this count, so it is set only once the frames have passed. The rewind then
    // undoes the trial's moves.
    reader->_frameCount = frames;
    reader->Rewind();
    return reader;
}

// The first frame is encoded against an empty snapshot, so _previous must be cleared when the
// cursor goes back.
void SessionReader::Rewind() {
    _cursor = _framesBegin;
    _framesRead = 0;
    _previous.clear();
}

// The view ends at _framesEnd, so a frame cannot read into the trailer. The cursor and _previous
// change only once both stages succeed.
bool SessionReader::Decode(float& frameTime, InputFrame& frame, std::string* error) {
    ByteReader in(std::string_view(_bytes).substr(_cursor, _framesEnd - _cursor));
    if (!FrameDelta::Read(in, _previous, InputSnapshot::MaxBytes, _current, error)) return false;
    if (!InputSnapshot::Read(_current, frameTime, frame, error)) return false;
    _cursor += in.Offset();
    _previous.swap(_current);
    return true;
}

bool SessionReader::Next(float& frameTime, InputFrame& frame) {
    if (_framesRead >= _frameCount || _cursor >= _framesEnd) return false;
    if (!Decode(frameTime, frame, nullptr)) return false;
    ++_framesRead;
    return true;
}

} // namespace Engine
