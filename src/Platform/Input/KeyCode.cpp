/*
 * Maps key codes to names and back through one table in which a name's position is its code, and
 * gives the same pairs to the enum registry during static initialisation, so content and code
 * share one list. Both lookups read only that table; going from name to code is a linear scan that
 * matches case exactly.
 */
#include "Platform/Input/KeyCode.h"

#include <array>
#include <vector>

#include "Platform/Content/EnumRegistry.h"

namespace Engine {
namespace {
// The order must follow KeyCode's numbering: a name moved here changes what KeyName, KeyFromName
// and content mean by it.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> names = {
    "None",      "A",         "B",          "C",           "D",
    "E",         "F",         "G",          "H",           "I",
    "J",         "K",         "L",          "M",           "N",
    "O",         "P",         "Q",          "R",           "S",
    "T",         "U",         "V",          "W",           "X",
    "Y",         "Z",         "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",    "Alpha9",    "Space",      "Return",      "Escape",
    "Backspace", "Tab",       "LeftArrow",  "RightArrow",  "UpArrow",
    "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",  "F1",         "F2",          "F3",
    "F4",        "F5",        "F6",         "F7",          "F8",
    "F9",        "F10",       "F11",        "F12"};

// Content names key fields by these names too.
bool RegisterKeyNames() {
    std::vector<EnumRegistry<KeyCode>::Member> members;
    for (size_t i = 0; i < names.size(); ++i)
        members.push_back({std::string(names[i]), static_cast<int>(i)});
    return EnumRegistry<KeyCode>::Register(std::move(members));
}
// This constant exists for its initialiser, which makes the registration run without anyone
// calling it.
[[maybe_unused]] const bool keyNamesRegistered = RegisterKeyNames();
} // namespace

std::string_view KeyName(KeyCode key) {
    auto index = static_cast<size_t>(key);
    // A number past the table reads as "None" instead of indexing outside it.
    return index < names.size() ? names[index] : "None";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

} // namespace Engine
