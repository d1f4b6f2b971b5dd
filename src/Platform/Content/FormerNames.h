#pragma once
// Names that content files used before the engine renamed them. A loader refusing an unknown name asks here,
// so that its error says what to write now; tools/migrate/migrate_content.py rewrites such files.
#include <string>
#include <string_view>

namespace Engine {

struct TypeInfo;

class FormerNames {
public:
    FormerNames() = delete;

    // ": 'isKinematic' is now 'kinematic'" when `field` is a former field of `type` or of one of its bases;
    // empty otherwise.
    static std::string FieldHint(const TypeInfo& type, std::string_view field);
    // ": 'MeshFilter' is now 'MeshHolder'" for a former component or asset type name; empty otherwise.
    static std::string TypeHint(std::string_view typeName);
    // ": 'Mouse1' is now 'Right'" for a former member of the enumeration (named as TypeNameOf names it);
    // empty otherwise.
    static std::string MemberHint(std::string_view enumeration, std::string_view member);
};

} // namespace Engine
