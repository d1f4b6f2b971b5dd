#pragma once
// Conversions to enumeration values and full type names. Member names come from the enumeration's
// VELMORA_ENUM declaration (Platform/Content/EnumRegistry.h).
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Platform/Content/EnumRegistry.h"

namespace Velmora::Utilities::Extensions {

class TypeExtensions {
public:
    TypeExtensions() = delete;

    // The namespace-qualified C++ name ("Velmora::Managers::LevelManager"), for messages that must tell apart
    // types of the same simple name.
    static std::string FullName(const std::type_info& type);
    template <typename T> static std::string FullName() { return FullName(typeid(T)); }

    // The value named by `enumString` (exact member name) or whose number it spells in decimal; a number that
    // names no member still gives a value. Throws std::invalid_argument for any other text, and for a number
    // the enumeration's underlying type cannot hold.
    template <typename T> static T ToEnum(std::string_view enumString);
    // Every int converts, by way of its decimal text (so the same rules and errors apply).
    template <typename T> static T ToEnum(int enumInt) { return ToEnum<T>(std::to_string(enumInt)); }

    // The declared values in declaration order; empty for an enumeration without a VELMORA_ENUM declaration.
    template <typename TEnum> static std::vector<TEnum> Values();

private:
    static bool IsDecimal(std::string_view digits) {
        return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    }
    template <typename T> [[noreturn]] static void RefuseText(std::string_view text, std::string_view why) {
        throw std::invalid_argument("'" + std::string(text) + "' " + std::string(why) + " " + FullName<T>());
    }
};

template <typename T> T TypeExtensions::ToEnum(std::string_view enumString) {
    static_assert(std::is_enum_v<T>, "ToEnum converts to enumerations only");
    if (auto named = Engine::EnumRegistry<T>::FromName(enumString)) return *named;

    using Underlying = std::underlying_type_t<T>;
    // Parsed wide first, so that a number too big is told apart from text that is no number.
    using Wide = std::conditional_t<std::is_signed_v<Underlying>, long long, unsigned long long>;
    bool negative = enumString.starts_with('-');
    std::string_view digits = negative || enumString.starts_with('+') ? enumString.substr(1) : enumString;
    if (!IsDecimal(digits)) RefuseText<T>(enumString, "is neither a member name nor a number of");
    Wide number{};
    // An unsigned parse refuses the minus sign: a negative number is out of an unsigned range.
    const char* first = negative ? enumString.data() : digits.data();
    auto parsed = std::from_chars(first, digits.data() + digits.size(), number);
    if (parsed.ec != std::errc() || !std::in_range<Underlying>(number))
        RefuseText<T>(enumString, "is out of the range of");
    return static_cast<T>(number);
}

template <typename TEnum> std::vector<TEnum> TypeExtensions::Values() {
    std::vector<TEnum> values;
    for (const auto& member : Engine::EnumRegistry<TEnum>::Members())
        values.push_back(static_cast<TEnum>(member.value));
    return values;
}

} // namespace Velmora::Utilities::Extensions
