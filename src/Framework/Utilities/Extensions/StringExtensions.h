#pragma once
// Text helpers for messages and labels: cutting to a length, filling a template from an object's registered
// members, taking the text between two anchors, and emptying tagged spans.
#include <string>
#include <string_view>
#include <type_traits>

#include "Platform/Content/TypeRegistry.h"
#include "Platform/Objects/Object.h"

namespace Velmora::Utilities::Extensions {

class StringExtensions {
public:
    // Ordinal compares bytes. The case-insensitive mode folds ASCII letters only: no locale takes part, so
    // the result is the same on every device.
    enum class Comparison { Ordinal, OrdinalIgnoreCase };

    StringExtensions() = delete;

    // `value` when it is no longer than `maxLength` characters (UTF-8 code points, so a cut never splits
    // one), else its first `maxLength` characters. A negative length on a non-empty string throws
    // std::out_of_range.
    static std::string Truncate(const std::string& value, int maxLength);

    // `aFormat` with every placeholder "{Name}" or "{Name:format}" replaced by the text of the registered
    // property, or else registered field, of that name on the object's run-time type (base types included).
    // Formats use the text library's syntax ("{Score:.2f}") and are locale independent. A placeholder naming
    // no member stays as written. A format the member's type refuses, or a member without a text form,
    // throws. Compiles nothing per call, but walks the registry: for occasional text, not per frame.
    static std::string ToString(const Engine::Object& anObject, std::string_view aFormat);
    // The same for a registered record (a plain struct with VELMORA_RECORD).
    template <typename T>
    requires(!std::is_base_of_v<Engine::Object, T>) static std::string
        ToString(const T& aRecord, std::string_view aFormat) {
        return FillTemplate(Engine::TypeRegistry::Find(typeid(T)), &aRecord, nullptr, aFormat);
    }

    // The text between the first `from` and the next `until` after it; an empty anchor means the start or the
    // end of the text. Throws std::invalid_argument when an anchor is missing.
    static std::string Substring(std::string_view text, std::string_view from = {},
                                 std::string_view until = {}, Comparison comparison = Comparison::Ordinal);

    // Empties the span between each pair of tags, keeping the tags. Pairs are found from the right: the last
    // end tag with a start tag before it on the same line takes the nearest such start tag, and the search
    // goes on left of that start tag. Properly paired, non-nested tags give the same result as a
    // left-to-right removal.
    static std::string RemoveBetween(std::string_view sourceString, std::string_view startTag,
                                     std::string_view endTag);

private:
    // `self` is the object for `type` when `object` is null (records); objects are resolved per member owner.
    static std::string FillTemplate(const Engine::TypeInfo* type, const void* self,
                                    const Engine::Object* object, std::string_view aFormat);
};

} // namespace Velmora::Utilities::Extensions
