#pragma once
// The service behind Analytics: events wait in a buffer and are appended to analytics.jsonl at the end of the
// frame (and when the world ends), with one write of everything the frame sent. Appends are written, not
// synced: an event survives the game being killed, not the machine losing power, and no frame pays for a
// sync. A failure to write is logged once and the events are dropped; later frames try again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/Analytics/ProgressionStatus.h"
#include "Platform/Runtime/EngineService.h"

namespace Engine {

class AnalyticsLog : public EngineService {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";

    // `file` empty: analytics.jsonl in the data folder, resolved at the first write.
    explicit AnalyticsLog(std::filesystem::path file = {});
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // The current world's log, made on first use.
    static AnalyticsLog& Current();
    // Where each flushed batch of lines also goes (the browser's console); none unless a backend sets one.
    using Mirror = void (*)(std::string_view lines);
    static void SetMirror(Mirror mirror);

    void Initialize();
    void Progression(ProgressionStatus status, std::string_view progression01, std::string_view progression02,
                     std::string_view progression03);

    // Writes what is buffered now.
    void Flush();
    void EndFrame() override { Flush(); }

    bool Initialized() const { return _initialized; }
    uint64_t EventsWritten() const { return _written; }
    uint64_t EventsDropped() const { return _dropped; }
    size_t PendingBytes() const { return _pending.size(); }

private:
    void Append(std::string line);
    bool OpenFile(std::string& problem);
    bool WriteAll(std::string_view bytes, std::string& problem);
    void CloseFile();

    std::filesystem::path _file;
    int _fd = -1;
    std::string _pending;
    uint64_t _pendingEvents = 0;
    uint64_t _written = 0;
    uint64_t _dropped = 0;
    bool _initialized = false;
    bool _failureReported = false;
};

} // namespace Engine
