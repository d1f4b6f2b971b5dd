#pragma once
// The engine log: a debug level under four others, written through spdlog to the console, and readable by
// tests through LogCapture. Debug lines (per-frame traces) reach the console only when verbose output is asked
// for; captures see them always.
#include <exception>
#include <string_view>

#include <fmt/core.h>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error, Exception };

class Log {
public:
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Exception(const std::exception& error) { Write(LogLevel::Exception, error.what()); }
    static void Exception(std::string_view message) { Write(LogLevel::Exception, message); }

    template <typename... Args> static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        // Formatted only when someone can read it: a debug line may be written on every frame.
        if (DebugVisible()) Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    template <typename... Args> static void Exception(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Exception, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // Console output can be silenced (benchmarks, fuzzers); captures still see every line.
    static void SetConsoleEnabled(bool enabled);
    // Debug lines on the console (the players' --verbose); off by default.
    static void SetVerbose(bool verbose);
    static bool Verbose();

private:
    // A capture or a verbose console is listening for debug lines.
    static bool DebugVisible();
};

} // namespace Engine
