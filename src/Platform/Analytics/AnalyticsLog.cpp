#include "Platform/Analytics/AnalyticsLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Analytics/AnalyticsUpload.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/Storage/WriteAll.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

std::string UtcNow() {
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now);
}

Json Stamped(const char* event) {
    return Json{{"event", event}, {"time", UtcNow()}, {"frame", World::Exists() ? Time::FrameCount() : 0}};
}

AnalyticsLog::Mirror& MirrorSlot() {
    static AnalyticsLog::Mirror mirror = nullptr;
    return mirror;
}

// Ids for events, sessions and players: from the system's entropy, never from the game's seeded generator,
// so that sending analytics cannot change a recorded session's dice.
std::string RandomHex(int bytes) {
    thread_local std::mt19937_64 dice{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
    std::string hex;
    for (int i = 0; i < bytes; i += 8)
        hex += fmt::format("{:016x}", dice());
    return hex.substr(0, static_cast<size_t>(bytes) * 2);
}

constexpr const char* PlayerIdHighKey = "AnalyticsPlayerIdHigh";
constexpr const char* PlayerIdLowKey = "AnalyticsPlayerIdLow";

// Made on the first start with a collector and kept in the preferences: random, nothing personal.
std::string PlayerId() {
    Preferences& preferences = Preferences::Shared();
    if (!preferences.HasKey(PlayerIdHighKey) || !preferences.HasKey(PlayerIdLowKey)) {
        std::random_device entropy;
        preferences.SetInt(PlayerIdHighKey, static_cast<int>(entropy()));
        preferences.SetInt(PlayerIdLowKey, static_cast<int>(entropy()));
        preferences.Save();
    }
    return fmt::format("{:08x}{:08x}", static_cast<std::uint32_t>(preferences.GetInt(PlayerIdHighKey)),
                       static_cast<std::uint32_t>(preferences.GetInt(PlayerIdLowKey)));
}

std::string Line(const Json& event) {
    // Texts come from game code; bytes that are not UTF-8 are replaced rather than refused.
    return event.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file) : _file(std::move(file)) {
    _pending.reserve(4096);
}

AnalyticsLog::~AnalyticsLog() {
    // The queue may be busy with the sender for an instant; the last events are worth a short wait.
    for (int attempt = 0; attempt < 200 && _upload && !_pendingQueued.empty(); ++attempt) {
        Flush();
        if (!_pendingQueued.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Flush();
    CloseFile();
}

AnalyticsLog& AnalyticsLog::Current() {
    World& world = World::Current();
    if (AnalyticsLog* log = world.FindService<AnalyticsLog>()) return *log;
    return world.AddService<AnalyticsLog>();
}

void AnalyticsLog::SetMirror(Mirror mirror) {
    MirrorSlot() = mirror;
}

void AnalyticsLog::Initialize() {
    if (_initialized) return;
    _initialized = true;
    Json event = Stamped("initialize");
    Append(event);
}

void AnalyticsLog::Progression(ProgressionStatus status, std::string_view progression01,
                               std::string_view progression02, std::string_view progression03) {
    Json event = Stamped("progression");
    event["status"] = ProgressionStatusName(status);
    event["progression01"] = progression01;
    event["progression02"] = progression02;
    event["progression03"] = progression03;
    Append(event);
}

void AnalyticsLog::Append(Json& event) {
    StartUpload();
    if (_upload) AddEnvelope(event);
    std::string line = Line(event);
    if (_upload) _pendingQueued.push_back({event["id"].get<std::string>(), line.substr(0, line.size() - 1)});
    _pending += line;
    ++_pendingEvents;
}

void AnalyticsLog::StartUpload() {
    if (_uploadChecked) return;
    _uploadChecked = true;
    if (_file.empty()) _file = DataFolder::Path() / FileName;
    _upload = AnalyticsUpload::FromSettings(_file.parent_path());
    if (!_upload) return;
    _sessionId = RandomHex(16);
    _playerId = PlayerId();
}

void AnalyticsLog::AddEnvelope(Json& event) {
    event["id"] = RandomHex(16);
    event["session"] = _sessionId;
    event["sequence"] = ++_sequence;
    event["version"] = AnalyticsUpload::GameVersion();
    event["player"] = _playerId;
}

void AnalyticsLog::Flush() {
    if (_pending.empty()) return;
    // The queue first: an event the log holds is always on its way to the collector too. A queue busy this
    // instant takes both on the next frame.
    if (_upload && !_pendingQueued.empty()) {
        if (!_upload->Enqueue(_pendingQueued)) return;
        _pendingQueued.clear();
    }
    if (Mirror mirror = MirrorSlot()) mirror(_pending);
    std::string problem;
    if (OpenFile(problem) && WriteAll(_fd, _pending, problem)) {
        _written += _pendingEvents;
    } else {
        _dropped += _pendingEvents;
        CloseFile();
        if (!_failureReported)
            Log::Error("Analytics: cannot write \"{}\": {}; events are dropped", _file.string(), problem);
        _failureReported = true;
    }
    _pending.clear();
    _pendingEvents = 0;
}

void AnalyticsLog::EndFrame() {
    Flush();
    if (_upload) _upload->EndFrame();
}

bool AnalyticsLog::OpenFile(std::string& problem) {
    if (_fd >= 0) return true;
    if (_file.empty()) _file = DataFolder::Path() / FileName;
    _fd = ::open(_file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    // A run that died inside a write may have left half a line; start on a fresh one.
    struct stat status {};
    char last = '\n';
    if (::fstat(_fd, &status) == 0 && status.st_size > 0 && ::pread(_fd, &last, 1, status.st_size - 1) == 1 &&
        last != '\n')
        return WriteAll(_fd, "\n", problem);
    return true;
}

void AnalyticsLog::CloseFile() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

} // namespace Engine
