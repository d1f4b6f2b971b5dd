#pragma once
// The browser's developer console, for text the page's visitor (or a test driving the page) should see.
#include <string_view>

namespace Engine {

class BrowserConsole {
public:
    // Each line of `lines` as one console message (a trailing newline ends the last line).
    static void WriteLines(std::string_view lines);
};

} // namespace Engine
