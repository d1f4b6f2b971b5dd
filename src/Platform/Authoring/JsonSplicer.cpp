/*
 * Sets one value inside JSON text and leaves the characters around it as they were. Set parses the
 * text to prove it well formed, then walks the pointer token by token over the raw characters,
 * with ChildAt finding each child and ValueAt measuring its span. A value that exists is replaced
 * by Written; a missing object member is added by Inserted, both imitating the layout nearby. At
 * the end the new text is parsed again and compared with the same change made on the parsed
 * document, so a splice that went wrong throws instead of being returned.
 */
#include "Platform/Authoring/JsonSplicer.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Engine {
namespace {

using Json = nlohmann::json;
constexpr size_t npos = std::string_view::npos;

// The pointer is a copy, consumed from its last token to its first, hence the insertion at the
// front: "/a/0" gives "a", "0".
std::vector<std::string> Tokens(Json::json_pointer pointer) {
    std::vector<std::string> tokens;
    while (!pointer.empty()) {
        tokens.insert(tokens.begin(), pointer.back());
        pointer.pop_back();
    }
    return tokens;
}

// The spaces and tabs that start the line holding `at`.
std::string_view LineIndent(std::string_view text, size_t at) {
    // The search starts one character before `at`, so a line break standing at `at` itself does
    // not count as the start of its line.
    const size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = lineStart == npos || at == 0 ? 0 : lineStart + 1;
    size_t end = from;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t'))
        ++end;
    return text.substr(from, end - from);
}

// One line, with the separators the file uses between items and between a key and its value.
std::string Compact(const Json& value, std::string_view itemGap, std::string_view keyGap) {
    // Empty arrays and objects, like plain values, go to dump() below. With a gap of one space
    // [1,2] comes out as "[1, 2]", with an empty gap as "[1,2]".
    if (value.is_array() && !value.empty()) {
        std::string out = "[";
        for (size_t i = 0; i < value.size(); ++i)
            out += (i ? std::string(",") + std::string(itemGap) : "") + Compact(value[i], itemGap, keyGap);
        return out + "]";
    }
    if (value.is_object() && !value.empty()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out += (first ? "" : std::string(",") + std::string(itemGap)) + Json(key).dump() + ":" +
                   std::string(keyGap) + Compact(member, itemGap, keyGap);
            first = false;
        }
        return out + "}";
    }
    return value.dump();
}

// Over several lines, indented by `unit` per level, the first line starting where the old value did.
// The line break the file uses: Windows editors write "\r\n".
std::string_view LineBreak(std::string_view text) {
    return text.find("\r\n") != npos ? "\r\n" : "\n";
}

std::string Indented(const Json& value, int unit, std::string_view lineIndent, std::string_view lineBreak) {
    std::string out;
    // Every '\n' in the dump is layout, since line breaks inside strings are dumped escaped, so
    // each can be swapped for the file's own break plus the indent. The first line gets no indent
    // because it continues the line where the value starts.
    for (const char c : value.dump(unit)) {
        if (c != '\n') {
            out += c;
            continue;
        }
        out += lineBreak;
        out += lineIndent;
    }
    return out;
}

} // namespace

// Shortens numbers that began as floats: 0.1f widened to double would be written
// 0.10000000149011612, but its shortest float digits are "0.1", and those read as a double give
// 0.1. A double that no float equals exactly is kept, as are integers. Arrays and objects are
// tidied part by part.
Json JsonSplicer::Tidied(const Json& value) {
    if (value.is_number_float()) {
        const double number = value.get<double>();
        const auto single = static_cast<float>(number);
        if (!std::isfinite(number) || static_cast<double>(single) != number) return value;
        char digits[32];
        const auto written = std::to_chars(digits, digits + sizeof digits, single);
        double shortest = number;
        std::from_chars(digits, written.ptr, shortest);
        return shortest;
    }
    if (value.is_array() || value.is_object()) {
        Json tidied = value;
        for (auto& part : tidied)
            part = Tidied(part);
        return tidied;
    }
    return value;
}

size_t JsonSplicer::SkipSpace(std::string_view text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

// `at` is the opening quote and the result is one past the closing one. A backslash skips the
// character after it, so in "a\"b" the inner quote does not end the string and the result is at +
// 6.
size_t JsonSplicer::StringEnd(std::string_view text, size_t at) {
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i + 1;
    }
    return text.size();
}

// The text was parsed whole before any span is looked for, so it is well formed here.
JsonSplicer::Span JsonSplicer::ValueAt(std::string_view text, size_t at) {
    if (text[at] == '"') return {at, StringEnd(text, at)};
    if (text[at] == '{' || text[at] == '[') {
        int depth = 0;
        for (size_t i = at; i < text.size(); ++i) {
            const char c = text[i];
            // Brackets inside strings must not change the depth, so the string is jumped over; the
            // loop's own step then leaves its closing quote.
            if (c == '"') i = StringEnd(text, i) - 1;
            else if (c == '{' || c == '[') ++depth;
            else if ((c == '}' || c == ']') && --depth == 0) return {at, i + 1};
        }
        return {at, text.size()};
    }
    // Numbers, true, false and null have no closing mark, so they run to the next separator,
    // bracket, space or the end of the text.
    size_t end = at;
    while (end < text.size() && std::string_view(",]} \t\r\n").find(text[end]) == npos)
        ++end;
    return {at, end};
}

// Gives the offset where the child's value starts, not its key, or npos when there is none.
size_t JsonSplicer::ChildAt(std::string_view text, Span container, const std::string& token) {
    const bool object = text[container.begin] == '{';
    size_t wantedIndex = 0;
    if (!object) {
        const auto parsed = std::from_chars(token.data(), token.data() + token.size(), wantedIndex);
        // An array token must be digits to its end, so "-" or "1a" finds nothing, and Set then
        // refuses it.
        if (parsed.ec != std::errc() || parsed.ptr != token.data() + token.size()) return npos;
    }
    size_t at = SkipSpace(text, container.begin + 1);
    for (size_t index = 0; at < container.end && text[at] != '}' && text[at] != ']'; ++index) {
        if (object) {
            const size_t keyEnd = StringEnd(text, at);
            // The key is decoded before comparing, so one written with escapes still matches its
            // plain token. The first match is taken even if the key occurs again later.
            const bool match = Json::parse(text.substr(at, keyEnd - at)).get<std::string>() == token;
            at = SkipSpace(text, SkipSpace(text, keyEnd) + 1); // past the colon
            if (match) return at;
        } else if (index == wantedIndex) {
            return at;
        }
        at = SkipSpace(text, ValueAt(text, at).end);
        if (text[at] == ',') at = SkipSpace(text, at + 1);
    }
    return npos;
}

std::string JsonSplicer::Written(std::string_view text, Span span, const Json& value) {
    const std::string_view old = text.substr(span.begin, span.end - span.begin);
    if (old.find('\n') == npos) {
        // The old value shows the style: "[1, 2]" is replaced by "[3, 4]", but "[1,2]" by "[3,4]".
        // An old value without such gaps, such as a lone number, gives the tight form.
        const bool spaced = old.find(", ") != npos || old.find(": ") != npos;
        return Compact(value, spaced ? " " : "", spaced ? " " : "");
    }
    // The old value's first inner line tells the file's indentation step.
    const std::string_view outer = LineIndent(text, span.begin);
    const std::string_view inner = LineIndent(text, SkipSpace(text, span.begin + 1));
    // With the value's line indented by 2 and its first inner line by 4, the step is 2. If the
    // inner line is no deeper, a step of 1 keeps the new value's levels apart.
    const int unit = inner.size() > outer.size() ? static_cast<int>(inner.size() - outer.size()) : 1;
    return Indented(value, unit, outer, LineBreak(text));
}

std::string JsonSplicer::Inserted(std::string_view text, Span object, const std::string& key,
                                  const Json& value) {
    const size_t first = SkipSpace(text, object.begin + 1);
    const std::string keyText = Json(key).dump();
    if (text[first] == '}') {
        // An empty object: on one line, or, when its braces stand on lines of their own, laid out a line an
        // item, one space deeper a level.
        const std::string before(text.substr(0, object.begin + 1)), after(text.substr(object.end - 1));
        const std::string_view inside = text.substr(object.begin + 1, object.end - object.begin - 2);
        if (inside.find('\n') == npos) return before + keyText + ": " + Compact(value, " ", " ") + after;
        const std::string indent = std::string(LineIndent(text, object.begin)) + " ";
        const std::string lineBreak(LineBreak(text));
        // For example, "{" and "}" on two unindented lines become "{", then ` "a": 1` on a line of
        // its own, then "}".
        return before + lineBreak + indent + keyText + ": " + Indented(value, 1, indent, lineBreak) + lineBreak +
               std::string(LineIndent(text, object.end - 1)) + after;
    }
    // After the last member, spaced as the first one is from the brace and its key from its value.
    const std::string_view gap = text.substr(object.begin + 1, first - object.begin - 1);
    const size_t firstKeyEnd = StringEnd(text, first);
    const size_t firstValue = SkipSpace(text, SkipSpace(text, firstKeyEnd) + 1);
    const std::string_view colon = text.substr(firstKeyEnd, firstValue - firstKeyEnd);
    // Steps back over the space before the closing brace, so the comma lands directly after the
    // last member and that space still precedes the brace.
    size_t lastEnd = object.end - 1;
    while (lastEnd > first && std::string_view(" \t\r\n").find(text[lastEnd - 1]) != npos)
        --lastEnd;
    std::string member = keyText + std::string(colon);
    std::string_view lead = gap;
    if (gap.find('\n') == npos) {
        // On one line: spaced as the members already there are after their commas.
        const size_t afterFirst = SkipSpace(text, ValueAt(text, firstValue).end);
        // In {"a": 1, "b": 2} the space after the first comma is copied. With a single member
        // there is no comma to copy from, so a space is used only if the colon has space around
        // it.
        lead = text[afterFirst] == ','
                   ? text.substr(afterFirst + 1, SkipSpace(text, afterFirst + 1) - afterFirst - 1)
                   : std::string_view(colon.size() > 1 ? " " : "");
        member += Compact(value, lead, colon.size() > 1 ? " " : "");
    } else {
        const std::string_view memberIndent = LineIndent(text, first);
        const std::string_view outer = LineIndent(text, object.begin);
        const int unit = memberIndent.size() > outer.size() ? static_cast<int>(memberIndent.size() - outer.size())
                                                            : 1;
        member += Indented(value, unit, memberIndent, LineBreak(text));
    }
    // In the layout over several lines, `lead` holds the line break and indent before the first
    // member, so the new member starts a line of its own at the same depth.
    return std::string(text.substr(0, lastEnd)) + "," + std::string(lead) + member +
           std::string(text.substr(lastEnd));
}

std::string JsonSplicer::Set(std::string_view text, const Json::json_pointer& pointer, const Json& value) {
    Json original;
    try {
        original = Json::parse(text);
    } catch (const Json::exception& problem) {
        throw JsonSpliceError(std::string("not JSON: ") + problem.what());
    }
    const Json tidied = Tidied(value);
    const std::vector<std::string> tokens = Tokens(pointer);
    Span span = ValueAt(text, SkipSpace(text, 0));
    std::string result;
    std::string walked;
    // The pass with i equal to the token count does the replacement, so an empty pointer replaces
    // the whole top value.
    for (size_t i = 0; i <= tokens.size(); ++i) {
        if (i == tokens.size()) {
            result = std::string(text.substr(0, span.begin)) + Written(text, span, tidied) +
                     std::string(text.substr(span.end));
            break;
        }
        const char opening = text[span.begin];
        if (opening != '{' && opening != '[')
            throw JsonSpliceError((walked.empty() ? std::string("the top") : walked) +
                                  " holds no fields to set, it is not an object or array");
        const size_t child = ChildAt(text, span, tokens[i]);
        walked += "/" + tokens[i];
        if (child != npos) {
            span = ValueAt(text, child);
            continue;
        }
        // Arrays are not extended: only elements already there can be set.
        if (opening == '[') throw JsonSpliceError(walked + ": no such element");
        Json missing = tidied;
        // Wraps the value from the last token outwards. For /a/b/c where only /a exists, the value
        // becomes {"c": value}, and that is inserted into /a under the key "b".
        for (size_t j = tokens.size() - 1; j > i; --j)
            missing = Json{{tokens[j], missing}};
        result = Inserted(text, span, tokens[i], missing);
        break;
    }
    Json expected = original;
    expected[pointer] = tidied;
    Json written;
    try {
        written = Json::parse(result);
    } catch (const Json::exception& problem) {
        throw JsonSpliceError(pointer.to_string() + " could not be written in place: " + problem.what());
    }
    // In {"a":1,"a":2}, setting /a to 3 changes the first "a", but the parser keeps the last one,
    // 2. The documents differ, so this throws.
    if (written != expected)
        throw JsonSpliceError(pointer.to_string() + " could not be written in place (a key written twice?)");
    return result;
}

} // namespace Engine
