#include "Platform/Content/FormerNames.h"

#include <array>

#include "Platform/Content/TypeRegistry.h"

namespace Engine {
namespace {

// `owner` is the type (or enumeration) the name belongs to; empty for type names themselves.
struct Rename {
    std::string_view owner, before, now;
};

constexpr std::array types{Rename{"", "MeshFilter", "MeshHolder"}};
constexpr std::array fields{Rename{"Rigidbody", "isKinematic", "kinematic"}};
// Mouse-button fields were key codes once, holding the three that stood for the buttons.
constexpr std::array members{Rename{"MouseButton", "Mouse0", "Left"},
                             Rename{"MouseButton", "Mouse1", "Right"},
                             Rename{"MouseButton", "Mouse2", "Middle"}};

template <size_t N>
std::string Hint(const std::array<Rename, N>& table, std::string_view owner, std::string_view name) {
    for (const Rename& rename : table)
        if (rename.owner == owner && rename.before == name)
            return ": '" + std::string(rename.before) + "' is now '" + std::string(rename.now) + "'";
    return {};
}

} // namespace

std::string FormerNames::FieldHint(const TypeInfo& type, std::string_view field) {
    for (const TypeInfo* owner = &type; owner; owner = owner->Base())
        if (std::string hint = Hint(fields, owner->name, field); !hint.empty()) return hint;
    return {};
}

std::string FormerNames::TypeHint(std::string_view typeName) {
    return Hint(types, "", typeName);
}

std::string FormerNames::MemberHint(std::string_view enumeration, std::string_view member) {
    return Hint(members, enumeration, member);
}

} // namespace Engine
