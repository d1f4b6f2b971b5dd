#pragma once
// Records every log line written while it lives; captures nest, each sees the lines of its own lifetime.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Log/Log.h"

namespace Engine {

struct LogEntry {
    LogLevel level;
    std::string message;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    void Add(LogLevel level, std::string_view message) { _entries.push_back({level, std::string(message)}); }
    std::vector<LogEntry> _entries;
};

} // namespace Engine
