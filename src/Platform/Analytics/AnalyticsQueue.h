#pragma once
// The events on their way to the collector, kept in the data folder so that none is lost when the game is
// killed or the network is down. Two files: the queue, one JSON event per line, only ever appended to (like
// the local log, an append survives the game being killed); and a small cursor, replaced atomically, naming
// the last event that left the queue (delivered or dropped) and how many were dropped unreported. Events
// leave in order, so everything up to the cursor's event is gone. The sender thread compacts the queue now
// and then; the game's thread never waits for it: an append that finds the files busy waits for the next
// frame.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "Platform/Storage/FileSystem.h"

namespace Engine {

struct QueuedEvent {
    std::string id;
    std::string line; // one JSON object, without the newline
};

class AnalyticsQueue {
public:
    static constexpr const char* QueueFileName = "analytics-queue.jsonl";
    static constexpr const char* CursorFileName = "analytics-queue.cursor";
    // A queue file larger than this is damaged, not read into memory (5,000 events take about 2 MB).
    static constexpr std::uintmax_t MaxFileBytes = 64u * 1024u * 1024u;

    struct Batch {
        std::vector<std::string> lines;
        std::uint64_t lastOrdinal = 0;
        std::uint64_t droppedReported = 0;
        bool Empty() const { return lines.empty(); }
        // Newline-delimited JSON, as the collector takes it.
        std::string Body() const;
    };

    AnalyticsQueue(std::filesystem::path folder, std::size_t limit);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Reads what an earlier run left. A queue or cursor that cannot be understood is set aside beside it with
    // a warning and the queue starts empty. Call before the sender starts.
    void Open();

    // The game's thread: appends and keeps the events; false when the sender holds the files right now (the
    // caller keeps them for the next frame) or the file cannot be written (then logged once).
    bool TryAppend(std::span<const QueuedEvent> events);

    // The sender: up to `max` of the oldest events (copied); the first line carries the count of events
    // dropped since the last report, when there are any.
    Batch Peek(std::size_t max);
    // The sender, after the collector took `batch`: those events leave the queue for good.
    void Acknowledge(const Batch& batch);
    // The sender: records drops made by appends, and compacts the file when most of it is gone.
    void Maintain();

    std::size_t Size() const;
    std::uint64_t DroppedUnreported() const;
    const std::filesystem::path& QueuePath() const { return _queuePath; }

private:
    struct Entry {
        std::uint64_t ordinal;
        QueuedEvent event;
    };

    void LoadLocked();
    bool ReadCursorLocked(std::string& lastGone, std::string& problem);
    void SetAside(const std::filesystem::path& file, const std::string& problem);
    void DropOverLimitLocked();
    bool WriteCursorLocked();
    void CompactLocked();
    bool OpenForAppendLocked(std::string& problem);
    void CloseLocked();

    std::filesystem::path _queuePath;
    std::filesystem::path _cursorPath;
    std::size_t _limit;
    FileSystem& _fs;
    mutable std::mutex _mutex;
    std::deque<Entry> _events;
    std::uint64_t _nextOrdinal = 1;
    std::string _lastGoneId;
    std::uint64_t _droppedUnreported = 0;
    bool _cursorDirty = false;
    std::size_t _goneSinceCompaction = 0;
    int _fd = -1;
    // The queue file's length up to its last whole line.
    std::size_t _completeBytes = 0;
    bool _writeFailureReported = false;
};

} // namespace Engine
