#include "Platform/Analytics/AnalyticsLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Log/Log.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"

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

std::string Line(const Json& event) {
    // Texts come from game code; bytes that are not UTF-8 are replaced rather than refused.
    return event.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file) : _file(std::move(file)) {
    _pending.reserve(4096);
}

AnalyticsLog::~AnalyticsLog() {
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
    Append(Line(Stamped("initialize")));
}

void AnalyticsLog::Progression(ProgressionStatus status, std::string_view progression01,
                               std::string_view progression02, std::string_view progression03) {
    Json event = Stamped("progression");
    event["status"] = ProgressionStatusName(status);
    event["progression01"] = progression01;
    event["progression02"] = progression02;
    event["progression03"] = progression03;
    Append(Line(event));
}

void AnalyticsLog::Append(std::string line) {
    _pending += line;
    ++_pendingEvents;
}

void AnalyticsLog::Flush() {
    if (_pending.empty()) return;
    if (Mirror mirror = MirrorSlot()) mirror(_pending);
    std::string problem;
    if (OpenFile(problem) && WriteAll(_pending, problem)) {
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
        return WriteAll("\n", problem);
    return true;
}

bool AnalyticsLog::WriteAll(std::string_view bytes, std::string& problem) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(_fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            problem = done < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return true;
}

void AnalyticsLog::CloseFile() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

} // namespace Engine
