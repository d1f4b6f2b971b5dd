/*
 * Streams a recording to a temporary file and publishes it under the real path at the end. Create
 * writes the header, WriteFrame appends each frame as a delta against the one before, and Finish
 * adds the trailer, syncs, and renames. Append feeds the running checksum and byte count. The
 * first failure sticks in _error and makes later writes return false, so a caller may go on
 * recording and learn the reason from Finish.
 */
#include "Platform/Replay/SessionWriter.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "Platform/Replay/ByteWriter.h"
#include "Platform/Replay/FrameDelta.h"
#include "Platform/Replay/InputSnapshot.h"
#include "Platform/Replay/SessionFormat.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/FileSystem.h"

namespace Engine {

std::unique_ptr<SessionWriter> SessionWriter::Create(const std::filesystem::path& path,
                                                     const SessionHeader& header, std::string* error) {
    std::string preamble;
    std::string problem;
    if (!SessionFormat::WriteHeader(header, preamble, &problem)) {
        if (error) *error = "Cannot record to " + path.string() + ": " + problem;
        return nullptr;
    }
    const std::filesystem::path temporary = TemporaryPathFor(path);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        if (error) *error = "Cannot record to " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // The writer owns the open file from here, so dropping it on a failed header write also closes
    // and removes the temporary.
    std::unique_ptr<SessionWriter> writer(new SessionWriter(path, file));
    if (!writer->Append(preamble)) {
        if (error) *error = writer->_error;
        return nullptr;
    }
    return writer;
}

SessionWriter::SessionWriter(std::filesystem::path path, std::FILE* file)
    : _path(std::move(path)), _temporary(TemporaryPathFor(_path)), _file(file) {
    _previous.reserve(InputSnapshot::MaxBytes);
    _current.reserve(InputSnapshot::MaxBytes);
    _record.reserve(2 * InputSnapshot::MaxBytes);
}

SessionWriter::~SessionWriter() {
    if (_file != nullptr) std::fclose(_file);
    if (!_finished) {
        std::error_code ignored;
        std::filesystem::remove(_temporary, ignored);
    }
}

// Returns false in every case so that callers can end with `return Fail(...)`. Later problems are
// dropped because they tend to follow from the first.
bool SessionWriter::Fail(std::string problem) {
    if (_error.empty()) _error = "Cannot record to " + _path.string() + ": " + std::move(problem);
    return false;
}

bool SessionWriter::Append(const std::string& bytes) {
    if (!_error.empty()) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size())
        return Fail(std::string("writing failed: ") + std::strerror(errno));
    // The checksum and count move on only after a full write; a short write is a failure.
    _crc.Add(bytes);
    _bytes += bytes.size();
    return true;
}

bool SessionWriter::WriteFrame(float frameTime, const InputFrame& frame) {
    if (!_error.empty() || _finished) return false;
    std::string problem;
    float readTime = 0;
    // The snapshot is read back at once, so a frame that cannot be decoded fails here under its
    // own number, counted from 1.
    if (!InputSnapshot::Write(frameTime, frame, _current, &problem) ||
        !InputSnapshot::Read(_current, readTime, _readBack, &problem))
        return Fail("frame " + std::to_string(_frames + 1) + ": " + problem);
    _record.clear();
    ByteWriter out(_record);
    FrameDelta::Write(_previous, _current, out);
    // Counts the full snapshot, not the delta: a session of tiny deltas can still decode to a
    // large size.
    _decodedBytes += _current.size();
    if (_decodedBytes > SessionFormat::MaxDecodedBytes)
        return Fail("frame " + std::to_string(_frames + 1) + ": the session holds more input than a recording may (" +
                    std::to_string(SessionFormat::MaxDecodedBytes >> 20) + " MiB decoded)");
    if (!Append(_record)) return false;
    // The new snapshot becomes the next delta's base only once its record is written. Swapping
    // keeps both buffers' capacity.
    _previous.swap(_current);
    ++_frames;
    return true;
}

bool SessionWriter::Finish(std::string* error) {
    if (_error.empty() && !_finished) {
        std::string trailer;
        ByteWriter out(trailer);
        out.U64(_frames);
        // The frame count goes through Append and is therefore covered by the checksum.
        Append(trailer);
        trailer.clear();
        // The checksum and end marker are written directly, since Append would add them to the
        // very checksum being stored. `out` still writes into the cleared trailer.
        out.U32(_crc.Value());
        out.Bytes(SessionFormat::EndMarker);
        if (_error.empty() && std::fwrite(trailer.data(), 1, trailer.size(), _file) != trailer.size())
            Fail(std::string("writing failed: ") + std::strerror(errno));
        _bytes += trailer.size();
        // Closing flushes buffered bytes, so a full disk may only show up here. The pointer is
        // cleared either way to keep the destructor from closing twice.
        const bool closed = std::fclose(_file) == 0;
        _file = nullptr;
        if (!closed) Fail(std::string("closing failed: ") + std::strerror(errno));
        FileSystem& fs = FileSystem::Default();
        // Syncing comes before the rename so that the final path does not name a file whose
        // contents have not reached the disk.
        if (_error.empty())
            if (FileStatus s = fs.SyncFile(_temporary); !s) Fail(s.Message());
        if (_error.empty())
            if (FileStatus s = fs.Rename(_temporary, _path); !s) Fail(s.Message());
        if (_error.empty()) {
            // Set only after the rename; until then the destructor removes the temporary. A second
            // Finish skips all of this and returns true.
            _finished = true;
            // The recording is whole either way; a folder that cannot be synced only risks a power cut.
            (void)fs.SyncDirectory(_path.has_parent_path() ? _path.parent_path() : ".");
        }
    }
    if (!_error.empty() && error) *error = _error;
    return _error.empty();
}

} // namespace Engine
