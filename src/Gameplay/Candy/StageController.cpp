/*
 * Turns text from content into a stage. Parse tries the member names first and then a whole
 * decimal number; SetProgress and ProblemWith both go through it, so a text that passes the
 * content check is one SetProgress accepts.
 */
#include "Gameplay/Candy/StageController.h"

#include <charconv>
#include <stdexcept>

#include "Platform/Content/EnumRegistry.h"
#include "Platform/Content/Reflection.h"

VELMORA_ENUM(Progress, {{"lick", 0}, {"crack", 1}, {"end", 2}});

bool StageController::Parse(const std::string& type, Progress& out) {
    if (auto member = Engine::EnumRegistry<Progress>::FromName(type)) {
        out = *member;
        return true;
    }
    // A number need not name a member: the stage is a 32-bit value like any enumeration's.
    const char* first = type.data();
    const char* last = first + type.size();
    // from_chars reads a minus sign but no plus, so the plus of "+2" is stepped over here and the
    // rest gives 2, the value of end.
    if (first != last && *first == '+') ++first;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Empty text, a number beyond 32 bits and leftover characters as in "2x" are refused; "7"
    // passes although no member has that value.
    if (first == last || error != std::errc() || end != last) return false;
    out = static_cast<Progress>(value);
    return true;
}

void StageController::SetProgress(const std::string& type) {
    Progress parsed;
    if (!Parse(type, parsed))
        throw std::invalid_argument("Requested value '" + type +
                                    "' was not found in Progress (lick, crack, end)");
    progress = parsed;
}

std::string StageController::ProblemWith(const Engine::Argument& type) {
    Progress ignored;
    if (type.kind == Engine::ArgumentKind::String && Parse(type.stringValue, ignored)) return {};
    return "'" + type.stringValue + "' names no stage (lick, crack, end)";
}

VELMORA_REGISTER(StageController) {
    type.Base<Engine::ScriptComponent>()
        .Field("progress", &StageController::progress)
        .Method<&StageController::SetProgress>("SetProgress")
        .ArgumentCheck(&StageController::ProblemWith);
}
