#pragma once
// The service behind Analytics: events wait in a buffer and are appended to analytics.jsonl at the end of the
// frame (and when the world ends), with one write of everything the frame sent. Appends are written, not
// synced: an event survives the game being killed, not the machine losing power, and no frame pays for a
// sync. A failure to write is logged once and the events are dropped; later frames try again.
// With a collector configured (AnalyticsUpload) every event also carries its id, the session, its number in
// the session, the game's version and the player's random id, and goes to the upload queue first, so the
// queue holds every event the log holds.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Analytics/AnalyticsQueue.h"

#include "Platform/Analytics/ProgressionStatus.h"
#include "Platform/Runtime/EngineService.h"

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class AnalyticsUpload;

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
    void EndFrame() override;

    bool Initialized() const { return _initialized; }
    uint64_t EventsWritten() const { return _written; }
    uint64_t EventsDropped() const { return _dropped; }
    size_t PendingBytes() const { return _pending.size(); }
    // The upload, once the first event found one configured; null without a collector.
    AnalyticsUpload* Upload() const { return _upload.get(); }

private:
    void Append(nlohmann::json& event);
    void StartUpload();
    void AddEnvelope(nlohmann::json& event);
    bool OpenFile(std::string& problem);
    void CloseFile();

    std::filesystem::path _file;
    int _fd = -1;
    std::string _pending;
    std::vector<QueuedEvent> _pendingQueued;
    std::unique_ptr<AnalyticsUpload> _upload;
    bool _uploadChecked = false;
    std::string _sessionId;
    std::string _playerId;
    std::uint64_t _sequence = 0;
    uint64_t _pendingEvents = 0;
    uint64_t _written = 0;
    uint64_t _dropped = 0;
    bool _initialized = false;
    bool _failureReported = false;
};

} // namespace Engine
