#pragma once
// Development-only logging. Write each call as a statement, unqualified:
//
//     YLogger::Log(message);
//     YLogger::LogWarning(message);
//     YLogger::LogError(message);
//     YLogger::LogException(exception);
//
// In a development build (VELMORA_DEVELOPMENT=1) the message goes to Engine::Log at the matching level. In a
// player build the call compiles to nothing and its argument is never evaluated; it is still type-checked,
// so a call that stopped compiling shows up in development builds and player builds alike.
//
// For that, `YLogger` is a macro that puts the class behind an `if constexpr` on the build flag. It is
// therefore usable only as the start of a statement: a qualified name (Velmora::Utilities::YLogger), a
// using-declaration of it, or taking a function's address does not compile. `if (c) YLogger::Log(x); else
// ...` keeps its meaning, because the macro's own `if` always has its `else`.
#include <concepts>
#include <exception>
#include <string_view>

#include <fmt/format.h>

#include "Platform/Log/Log.h"

namespace Velmora::Utilities {

class YLogger {
public:
    YLogger() = delete;

    template <class Message> static void Log(const Message& message) {
        Write(Engine::LogLevel::Info, message);
    }
    template <class Message> static void LogWarning(const Message& message) {
        Write(Engine::LogLevel::Warning, message);
    }
    template <class Message> static void LogError(const Message& message) {
        Write(Engine::LogLevel::Error, message);
    }
    static void LogException(const std::exception& exception) { Engine::Log::Exception(exception); }

private:
    // Text passes through as it is; anything else is written as fmt formats it.
    template <class Message> static void Write(Engine::LogLevel level, const Message& message) {
        if constexpr (std::convertible_to<const Message&, std::string_view>)
            Engine::Log::Write(level, std::string_view(message));
        else
            Engine::Log::Write(level, fmt::format("{}", message));
    }
};

} // namespace Velmora::Utilities

#if defined(VELMORA_DEVELOPMENT) && VELMORA_DEVELOPMENT
#define VELMORA_YLOGGER_ENABLED true
#else
#define VELMORA_YLOGGER_ENABLED false
#endif

// The macro's own name inside its expansion is not expanded again, so this names the class above.
#define YLogger                                                                                              \
    if constexpr (!VELMORA_YLOGGER_ENABLED) {                                                                \
    } else                                                                                                   \
        ::Velmora::Utilities::YLogger
