/*
 * Shortens strings, fills templates from reflected members, cuts out text between anchors and
 * empties tag pairs. ToString feeds FillTemplate, which finds each {name:format} and asks
 * FormatMember for the text, trying properties before fields. Substring and RemoveBetween work on
 * byte positions, while Truncate counts UTF-8 code points. Missing anchors raise exceptions, but
 * unknown template names and unpaired tags stay in the text.
 */
#include "Framework/Utilities/Extensions/StringExtensions.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Velmora::Utilities::Extensions {

namespace {

// UTF-8 bytes after the first in a character have the top bits 10. The unsigned cast keeps a
// signed char from spoiling the test.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Bytes outside A to Z pass unchanged, so multi-byte characters match only exactly and positions
// stay valid in the original text.
char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `from` must not lie past the end of text, as it is added to an iterator. Substring passes 0 or
// the end of a match.
size_t Find(std::string_view text, std::string_view anchor, size_t from,
            StringExtensions::Comparison comparison) {
    if (comparison == StringExtensions::Comparison::Ordinal) return text.find(anchor, from);
    auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), anchor.begin(),
                             anchor.end(), [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    return found == text.end() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

// Records resolve to the record itself; objects to the part of them that the member's declaring type knows.
const void* MemberSelf(const Engine::TypeInfo& owner, const void* self, const Engine::Object* object) {
    if (!object) return self;
    // Without this conversion the object's address could not be turned into the one the member
    // expects.
    if (!owner.fromObject) throw std::logic_error(owner.name + " is not an object type");
    return owner.fromObject(const_cast<Engine::Object*>(object));
}

std::optional<std::string> FormatMember(const Engine::TypeInfo* type, const void* self,
                                        const Engine::Object* object, std::string_view name,
                                        std::string_view format) {
    // No value means the caller keeps the placeholder as written; a missing type is treated like
    // an unknown name.
    if (!type) return std::nullopt;
    const Engine::TypeInfo* owner = nullptr;
    if (const Engine::PropertyInfo* property = type->FindProperty(name, &owner))
        return property->format(MemberSelf(*owner, self, object), format);
    if (const Engine::FieldInfo* field = type->FindField(name, &owner)) {
        // A field that exists but cannot be printed is an error, unlike a name that is not found.
        if (!field->format)
            throw std::invalid_argument("The field '" + field->name + "' of " + owner->name +
                                        " has no text form");
        return field->format(MemberSelf(*owner, self, object), format);
    }
    return std::nullopt;
}

} // namespace

// Cuts only before the first byte of a character. Truncate("héllo", 2) counts h and é, skips the
// second byte of é and stops at l, returning three bytes.
std::string StringExtensions::Truncate(const std::string& value, int maxLength) {
    if (value.empty()) return value;
    if (maxLength < 0) throw std::out_of_range("Truncate: maxLength must not be negative");
    int characters = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (IsContinuationByte(value[i])) continue;
        if (characters == maxLength) return value.substr(0, i);
        ++characters;
    }
    return value;
}

std::string StringExtensions::ToString(const Engine::Object& anObject, std::string_view aFormat) {
    // The null self is not used for an object, since MemberSelf then starts from the object
    // pointer.
    return FillTemplate(Engine::TypeRegistry::Find(typeid(anObject)), nullptr, &anObject, aFormat);
}

std::string StringExtensions::FillTemplate(const Engine::TypeInfo* type, const void* self,
                                           const Engine::Object* object, std::string_view aFormat) {
    // An opening brace, a key without closing braces, a closing brace. The braces are escaped because the
    // standard library's ECMAScript grammar refuses a bare '{'.
    static const std::regex placeholder("(\\{)([^}]+)(\\})");

    const char* begin = aFormat.data();
    const char* end = begin + aFormat.size();
    const char* copied = begin;
    std::string result;
    for (std::cregex_iterator match(begin, end, placeholder), last; match != last; ++match) {
        const auto& whole = (*match)[0];
        result.append(copied, whole.first);
        // A view into aFormat, not a copy. The pattern demands at least one character in the key,
        // so there is one to take the address of; "{}" does not match and stays.
        std::string_view key(&*(*match)[2].first, static_cast<size_t>((*match)[2].length()));
        // Only the first colon splits, so "{time:hh:mm}" gives the name time and the format hh:mm.
        size_t colon = key.find(':');
        std::string_view name = key.substr(0, colon);
        std::string_view format =
            colon == std::string_view::npos ? std::string_view() : key.substr(colon + 1);
        // Inserted text is not scanned again, because matching runs over aFormat; braces inside a
        // value stay as they are.
        if (std::optional<std::string> text = FormatMember(type, self, object, name, format))
            result += *text;
        else
            result.append(whole.first, whole.second);
        copied = whole.second;
    }
    result.append(copied, end);
    return result;
}

// An empty anchor stands for that end of the text. Substring("a[b]c", "[", "]") starts at 2, stops
// at 3 and returns "b".
std::string StringExtensions::Substring(std::string_view text, std::string_view from, std::string_view until,
                                        Comparison comparison) {
    size_t start = 0;
    if (!from.empty()) {
        size_t found = Find(text, from, 0, comparison);
        if (found == std::string_view::npos)
            throw std::invalid_argument("from: Failed to find an instance of the first anchor");
        start = found + from.size();
    }
    size_t stop = text.size();
    if (!until.empty()) {
        stop = Find(text, until, start, comparison);
        if (stop == std::string_view::npos)
            throw std::invalid_argument("until: Failed to find an instance of the last anchor");
    }
    return std::string(text.substr(start, stop - start));
}

// The tags stay and only the text between them goes: "<b>x</b>" becomes "<b></b>". Pairing starts
// from the rightmost end tag, so an earlier end tag caught inside a span is removed with it.
std::string StringExtensions::RemoveBetween(std::string_view sourceString, std::string_view startTag,
                                            std::string_view endTag) {
    // An empty tag pairs with nothing in between, so nothing would be removed.
    if (startTag.empty() || endTag.empty()) return std::string(sourceString);

    auto startTagEndsAt = [&](size_t at) {
        // The length test comes first, as the subtraction would wrap around for a position nearer
        // the start than the tag is long.
        return at >= startTag.size() &&
               sourceString.compare(at - startTag.size(), startTag.size(), startTag) == 0;
    };
    std::vector<std::pair<size_t, size_t>> emptied; // [first, last) spans, right to left
    size_t limit = sourceString.size();             // pairs lie wholly left of this
    while (limit >= endTag.size()) {
        size_t endTagAt = limit - endTag.size();
        if (sourceString.compare(endTagAt, endTag.size(), endTag) != 0) {
            --limit;
            continue;
        }
        // The nearest start tag to the left, on the same line.
        size_t spanStart = endTagAt;
        while (!startTagEndsAt(spanStart) && spanStart > 0 && sourceString[spanStart - 1] != '\n')
            --spanStart;
        if (startTagEndsAt(spanStart)) {
            emptied.emplace_back(spanStart, endTagAt);
            // Continuing left of the start tag keeps spans from overlapping.
            limit = spanStart - startTag.size();
        } else {
            // Every end tag starting at or after where the walk stopped would meet the same barrier.
            limit = spanStart + endTag.size() - 1;
        }
    }

    std::string result;
    result.reserve(sourceString.size());
    size_t copied = 0;
    // Spans were found right to left, so walking them backwards restores text order for the single
    // copying pass.
    for (auto span = emptied.rbegin(); span != emptied.rend(); ++span) {
        result.append(sourceString.substr(copied, span->first - copied));
        copied = span->second;
    }
    result.append(sourceString.substr(copied));
    return result;
}

} // namespace Velmora::Utilities::Extensions
