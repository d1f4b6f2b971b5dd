#pragma once
// Names for the rows of table tests: a test name may hold letters, digits and underscores only, so a row
// named from its text or numbers says which row failed and `ctest -R` can pick it.
#include <cctype>
#include <string>
#include <string_view>

namespace Engine::Testing {

inline std::string CaseName(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !name.empty()) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "Case" : name;
}

} // namespace Engine::Testing
