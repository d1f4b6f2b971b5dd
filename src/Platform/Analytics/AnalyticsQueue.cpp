/*
 * Keeps events in memory and in an append-only file until they are acknowledged or pushed out by
 * the limit. Open rebuilds the in-memory list from the queue file and the cursor; TryAppend writes
 * to the file before it adds to the list; Peek copies the oldest events, and Acknowledge removes
 * them and saves the cursor. Departed lines stay in the file until a compaction rewrites it. One
 * mutex guards this state, and methods whose names end in Locked expect the caller to hold it.
 */
#include "Platform/Analytics/AnalyticsQueue.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Platform/Log/Log.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/DamagedFile.h"
#include "Platform/Storage/WriteAll.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

constexpr int CursorFormat = 1;

// The id of one queued line, or empty when the line is not an event of ours.
std::string IdOf(const std::string& line) {
    // With exceptions off, a line that does not parse yields a discarded value, which is not an
    // object and so gives an empty id.
    const Json event = Json::parse(line, nullptr, false);
    if (!event.is_object()) return {};
    const auto id = event.find("id");
    return id != event.end() && id->is_string() ? id->get<std::string>() : std::string{};
}

} // namespace

std::string AnalyticsQueue::Batch::Body() const {
    std::string body;
    for (const std::string& line : lines) {
        body += line;
        body += '\n';
    }
    return body;
}

AnalyticsQueue::AnalyticsQueue(std::filesystem::path folder, std::size_t limit)
    : _queuePath(folder / QueueFileName), _cursorPath(folder / CursorFileName), _limit(limit == 0 ? 1 : limit),
      _fs(FileSystem::Default()) {}

AnalyticsQueue::~AnalyticsQueue() {
    std::lock_guard lock(_mutex);
    // Drops made by TryAppend may exist only in memory; unsaved, those events would be queued
    // again by the next run.
    if (_cursorDirty) WriteCursorLocked();
    CloseLocked();
}

void AnalyticsQueue::Open() {
    std::lock_guard lock(_mutex);
    LoadLocked();
    DropOverLimitLocked();
}

void AnalyticsQueue::LoadLocked() {
    _events.clear();
    std::string lastGone, problem;
    if (!ReadCursorLocked(lastGone, problem)) {
        SetAside(_cursorPath, problem);
        lastGone.clear();
    }
    std::string bytes;
    _completeBytes = 0;
    if (!_fs.Exists(_queuePath)) return;
    if (const FileStatus read = _fs.ReadFile(_queuePath, bytes, MaxFileBytes); !read) {
        SetAside(_queuePath, read.Message());
        return;
    }
    // Events reach _events only after the whole file has parsed, so one bad line leaves the queue
    // empty, not half loaded.
    std::vector<QueuedEvent> read;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        // A last line without its newline is an append the game was killed in: that event never counted.
        if (end == std::string::npos) break;
        // Blank lines count too, since this is the file offset at which a later open may truncate.
        _completeBytes = end + 1;
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        std::string id = IdOf(line);
        if (id.empty()) {
            SetAside(_queuePath, "line " + std::to_string(read.size() + 1) + " is not a queued event");
            return;
        }
        read.push_back({std::move(id), std::move(line)});
    }
    // Everything up to the cursor's event has left the queue; a cursor whose event was compacted away
    // leaves everything in it (at worst an event is sent twice, never lost).
    std::size_t first = 0;
    // The scan runs to the end, so the last match wins if an id repeats. With ids a, b, c and the
    // cursor at b, first becomes 2: only c is queued, and 2 departed lines count toward
    // compaction.
    if (!lastGone.empty())
        for (std::size_t i = 0; i < read.size(); ++i)
            if (read[i].id == lastGone) first = i + 1;
    for (std::size_t i = first; i < read.size(); ++i)
        _events.push_back({_nextOrdinal++, std::move(read[i])});
    _lastGoneId = lastGone;
    _goneSinceCompaction = first;
}

bool AnalyticsQueue::ReadCursorLocked(std::string& lastGone, std::string& problem) {
    if (!_fs.Exists(_cursorPath)) return true;
    std::string bytes;
    if (const FileStatus read = _fs.ReadFile(_cursorPath, bytes, 4096); !read) {
        problem = read.Message();
        return false;
    }
    const Json cursor = Json::parse(bytes, nullptr, false);
    // The order matters: value() throws on anything but an object, and operator[] on a const
    // object needs the key to exist.
    const bool valid = cursor.is_object() && cursor.value("format", 0) == CursorFormat &&
                       cursor.contains("lastGone") && cursor["lastGone"].is_string() &&
                       cursor.contains("dropped") && cursor["dropped"].is_number_unsigned();
    if (!valid) {
        problem = "it is not a queue cursor";
        return false;
    }
    lastGone = cursor["lastGone"].get<std::string>();
    _droppedUnreported = cursor["dropped"].get<std::uint64_t>();
    return true;
}

void AnalyticsQueue::SetAside(const std::filesystem::path& file, const std::string& problem) {
    const std::filesystem::path damaged = DamagedPathFor(file, _fs);
    const FileStatus moved = damaged.empty() ? FileStatus::Failure(EEXIST, "no free name to move it to")
                                             : _fs.Rename(file, damaged);
    if (!moved) {
        Log::Error("Analytics queue \"{}\" is damaged ({}) and could not be set aside ({}); its events are lost",
                   file.string(), problem, moved.Message());
        // A damaged file left in place would get new lines appended behind the bad ones.
        _fs.Remove(file);
        return;
    }
    Log::Warning("Analytics queue \"{}\" is damaged ({}); moved it to \"{}\" and started an empty queue",
                 file.string(), problem, damaged.string());
}

bool AnalyticsQueue::TryAppend(std::span<const QueuedEvent> events) {
    std::unique_lock lock(_mutex, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    std::string bytes;
    for (const QueuedEvent& event : events) {
        bytes += event.line;
        bytes += '\n';
    }
    std::string problem;
    if (!OpenForAppendLocked(problem) || !WriteAll(_fd, bytes, problem)) {
        // Closing sends the next attempt through OpenForAppendLocked, which cuts off whatever part
        // of this batch reached the file. _completeBytes and _events are still unchanged, so the
        // caller can pass the same events again.
        CloseLocked();
        if (!_writeFailureReported)
            Log::Error("Analytics: cannot write the queue \"{}\": {}; events will be retried", _queuePath.string(),
                       problem);
        _writeFailureReported = true;
        return false;
    }
    _writeFailureReported = false;
    _completeBytes += bytes.size();
    for (const QueuedEvent& event : events)
        _events.push_back({_nextOrdinal++, event});
    DropOverLimitLocked();
    return true;
}

// The oldest go first: 5003 entries with a limit of 5000 lose 3. The cursor is only marked dirty,
// because TryAppend runs this on the game's thread; a later call writes it.
void AnalyticsQueue::DropOverLimitLocked() {
    while (_events.size() > _limit) {
        _lastGoneId = _events.front().event.id;
        _events.pop_front();
        ++_droppedUnreported;
        ++_goneSinceCompaction;
        _cursorDirty = true;
    }
}

AnalyticsQueue::Batch AnalyticsQueue::Peek(std::size_t max) {
    std::lock_guard lock(_mutex);
    Batch batch;
    for (std::size_t i = 0; i < _events.size() && i < max; ++i) {
        batch.lines.push_back(_events[i].event.line);
        batch.lastOrdinal = _events[i].ordinal;
    }
    if (!batch.lines.empty() && _droppedUnreported > 0) {
        // Our lines are objects we wrote: the count goes in as the first member.
        std::string& first = batch.lines.front();
        // Position 1 is just after the opening brace: with 3 drops, {"id":"a"} becomes
        // {"dropped":3,"id":"a"}. Only the copy changes, not the queued line.
        first.insert(1, "\"dropped\":" + std::to_string(_droppedUnreported) + (first.size() > 2 ? "," : ""));
        batch.droppedReported = _droppedUnreported;
    }
    return batch;
}

void AnalyticsQueue::Acknowledge(const Batch& batch) {
    std::lock_guard lock(_mutex);
    // Ordinals are compared, not lines counted, because an append may have dropped part of the
    // batch since Peek: if 1 to 50 were sent and 1 to 3 are already gone, 4 to 50 leave now and 51
    // stays. An empty batch has lastOrdinal 0, below the first ordinal 1, and removes nothing.
    while (!_events.empty() && _events.front().ordinal <= batch.lastOrdinal) {
        _lastGoneId = _events.front().event.id;
        _events.pop_front();
        ++_goneSinceCompaction;
        _cursorDirty = true;
    }
    // Settles only the count this batch carried; drops made since Peek wait for a later one. The
    // min keeps the unsigned value from wrapping.
    _droppedUnreported -= std::min(_droppedUnreported, batch.droppedReported);
    WriteCursorLocked();
    // A limit of 5000 compacts at 2501 departed lines; the + 1 keeps the threshold above 0 for a
    // limit of 1.
    if (_goneSinceCompaction >= _limit / 2 + 1) CompactLocked();
}

void AnalyticsQueue::Maintain() {
    std::lock_guard lock(_mutex);
    if (_cursorDirty) WriteCursorLocked();
    if (_goneSinceCompaction >= _limit / 2 + 1) CompactLocked();
}

bool AnalyticsQueue::WriteCursorLocked() {
    const Json cursor{{"format", CursorFormat}, {"lastGone", _lastGoneId}, {"dropped", _droppedUnreported}};
    // A failed write leaves _cursorDirty as it was, so a pending change is tried again later.
    if (!WriteFileAtomically(_cursorPath, cursor.dump() + "\n", _fs)) return false;
    _cursorDirty = false;
    return true;
}

void AnalyticsQueue::CompactLocked() {
    std::string bytes;
    for (const Entry& entry : _events) {
        bytes += entry.event.line;
        bytes += '\n';
    }
    // An open descriptor could still refer to the file being replaced; closing it makes the next
    // append open the new one.
    CloseLocked();
    // The cursor's event is no longer in the new file, so a crash between the two writes only re-sends.
    if (WriteFileAtomically(_queuePath, bytes, _fs)) {
        _goneSinceCompaction = 0;
        _completeBytes = bytes.size();
    }
}

// On failure _fd may still be open, so the caller must call CloseLocked, as TryAppend does;
// otherwise the next call would return true with the half line still in place.
bool AnalyticsQueue::OpenForAppendLocked(std::string& problem) {
    if (_fd >= 0) return true;
    _fd = ::open(_queuePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    // A run killed inside an append may have left half a line: that event never counted, so it goes.
    if (const off_t size = ::lseek(_fd, 0, SEEK_END); size > static_cast<off_t>(_completeBytes) &&
                                                       ::ftruncate(_fd, static_cast<off_t>(_completeBytes)) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

void AnalyticsQueue::CloseLocked() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

std::size_t AnalyticsQueue::Size() const {
    std::lock_guard lock(_mutex);
    return _events.size();
}

std::uint64_t AnalyticsQueue::DroppedUnreported() const {
    std::lock_guard lock(_mutex);
    return _droppedUnreported;
}

} // namespace Engine
