/*
 * Splits text at newlines and sends each non-empty line to the page's console.
 */
#include "Platform/Backends/Web/BrowserConsole.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, ConsoleLog, (const char* text, int length), { console.log(UTF8ToString(text, length)); });

} // namespace

namespace Engine {

void BrowserConsole::WriteLines(std::string_view lines) {
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        // The length is passed along because a view into the text has no terminating zero at its
        // line end.
        if (!line.empty()) ConsoleLog(line.data(), static_cast<int>(line.size()));
        if (end == std::string_view::npos) break;
        lines.remove_prefix(end + 1);
    }
}

} // namespace Engine
