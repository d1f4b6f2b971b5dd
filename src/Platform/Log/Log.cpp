/*
 * Sends each line to every live LogCapture first and then, if the console switches allow it, to a
 * spdlog logger on stderr. The shared state sits in function-local statics, built on first use, so
 * logging works even from another file's static initialiser. A LogCapture joins the shared list
 * when constructed and leaves it when destroyed, under the lock that Write holds while it walks
 * the list.
 */
#include "Platform/Log/Log.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "Platform/Log/LogCapture.h"

namespace Engine {
namespace {

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

// Lines may also come from the threads that open devices (a renderer that cannot start while its window
// opens), so the list of captures is reached under a lock.
std::mutex& CapturesLock() {
    static std::mutex lock;
    return lock;
}

// spdlog refuses a second logger of the same name, so the static creates it once. With this
// pattern a warning "low" prints as "[warning] low".
spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto created = spdlog::stderr_color_mt("velmora");
        created->set_pattern("[%l] %v");
        return created;
    }();
    return *logger;
}

bool& ConsoleEnabled() {
    static bool enabled = true;
    return enabled;
}

bool& VerboseConsole() {
    static bool verbose = false;
    return verbose;
}

// Exception has no spdlog level of its own and prints as critical, which keeps it apart from
// Error.
spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Exception:
        return spdlog::level::critical;
    }
    return spdlog::level::info;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    {
        // Held while adding, so no capture can be destroyed in the middle of the loop; released
        // before the console is written.
        const std::lock_guard<std::mutex> locked(CapturesLock());
        for (LogCapture* capture : Captures())
            capture->Add(level, message);
    }
    if (!ConsoleEnabled() || (level == LogLevel::Debug && !VerboseConsole())) return;
    // Passed as an argument, not as the format, so braces in a message print as they are.
    Console().log(ToSpdlog(level), "{}", message);
}

void Log::SetVerbose(bool verbose) {
    VerboseConsole() = verbose;
    // spdlog drops lines under its own level before our filter sees them.
    Console().set_level(verbose ? spdlog::level::debug : spdlog::level::info);
}

bool Log::Verbose() {
    return VerboseConsole();
}

// Follows Write's own conditions: with the console silenced and no capture alive it is false even
// when verbose, and the formatting is skipped.
bool Log::DebugVisible() {
    return !Captures().empty() || (ConsoleEnabled() && VerboseConsole());
}

void Log::SetConsoleEnabled(bool enabled) {
    ConsoleEnabled() = enabled;
}

LogCapture::LogCapture() {
    const std::lock_guard<std::mutex> locked(CapturesLock());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    const std::lock_guard<std::mutex> locked(CapturesLock());
    auto& captures = Captures();
    // Removed by address, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

// Returns copies in the order written, which outlive Clear and the capture itself.
std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> result;
    for (const LogEntry& entry : _entries)
        if (entry.level == level) result.push_back(entry.message);
    return result;
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

} // namespace Engine
