/*
 * Holds the process-wide table of reflected types and answers lookups in it by C++ type or by
 * name. Add creates an entry that its caller then fills in, and the TypeInfo searches walk from a
 * type to its ancestors by looking up each base in the same table. A base that is not registered
 * therefore ends the walk.
 */
#include "Platform/Content/TypeRegistry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "Platform/Log/Log.h"
#include "Platform/Objects/Object.h"

namespace Engine {
namespace {

// The vector owns the entries and the maps only point at them. Each entry has its own allocation,
// so those pointers survive the vector's growth.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    // The transparent comparison lets Find search with a string_view without building a string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
};

Registry& TheRegistry() {
    // Built on the first call, so code that registers during static initialisation finds it ready
    // whatever order the files start in.
    static Registry registry;
    return registry;
}

} // namespace

// Test the writer as a bool first: calling it with an empty `into` throws.
nlohmann::json FieldWriter::operator()(const void* self) const {
    nlohmann::json value;
    into(self, value);
    return value;
}

const char* ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
    case ArgumentKind::None:
        return "none";
    case ArgumentKind::Int:
        return "int";
    case ArgumentKind::Float:
        return "float";
    case ArgumentKind::Bool:
        return "bool";
    case ArgumentKind::String:
        return "string";
    case ArgumentKind::Object:
        return "object";
    }
    return "none";
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    Registry& registry = TheRegistry();
    // Adding the same type again returns the existing entry and ignores the new name.
    if (auto it = registry.byType.find(type); it != registry.byType.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    // Taken before the move, which leaves `info` null.
    TypeInfo* raw = info.get();
    registry.types.push_back(std::move(info));
    registry.byType.emplace(type, raw);
    // Content names types by their simple name, so two types may not share one.
    if (!registry.byName.emplace(raw->name, raw).second)
        Log::Error("Type name '{}' is registered twice ({} and {}); content names reach the first", raw->name,
                   Demangle(registry.byName[raw->name]->type.name()), Demangle(type.name()));
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    const Registry& registry = TheRegistry();
    auto it = registry.byType.find(type);
    return it == registry.byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const Registry& registry = TheRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second;
}

// In order of registration.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& type : TheRegistry().types)
        all.push_back(type.get());
    return all;
}

std::vector<const TypeInfo*> TypeRegistry::MenuEntries() {
    std::vector<const TypeInfo*> entries;
    for (const auto& type : TheRegistry().types)
        if (type->menu) entries.push_back(type.get());
    // As a menu shows them: by folder, then by the entries' order within it, then by name.
    auto folder = [](const TypeInfo* t) { return t->menu->path.substr(0, t->menu->path.rfind('/') + 1); };
    std::sort(entries.begin(), entries.end(), [&](const TypeInfo* a, const TypeInfo* b) {
        if (folder(a) != folder(b)) return folder(a) < folder(b);
        if (a->menu->order != b->menu->order) return a->menu->order < b->menu->order;
        return a->menu->path < b->menu->path;
    });
    return entries;
}

// Looked up on each call and not stored, so a base may be registered after the types derived from
// it.
const TypeInfo* TypeInfo::Base() const {
    return baseType ? TypeRegistry::Find(*baseType) : nullptr;
}

// The nearest declaration wins, so a derived field hides a base field of the same name. `owner`
// tells which type the field's functions expect `self` to point at, and is left untouched when
// nothing is found. The result points into the `fields` vector, so adding fields later can
// invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, const TypeInfo** owner) const {
    for (const TypeInfo* type = this; type; type = type->Base())
        for (const FieldInfo& field : type->fields)
            if (field.name == fieldName) {
                if (owner) *owner = type;
                return &field;
            }
    return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view propertyName, const TypeInfo** owner) const {
    for (const TypeInfo* type = this; type; type = type->Base())
        for (const PropertyInfo& property : type->properties)
            if (property.name == propertyName) {
                if (owner) *owner = type;
                return &property;
            }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* type = this; type; type = type->Base())
        for (const MethodInfo& method : type->methods)
            if (method.name == methodName) return &method;
    return nullptr;
}

// A type counts as deriving from itself.
bool TypeInfo::DerivesFrom(std::type_index ancestor) const {
    for (const TypeInfo* type = this; type; type = type->Base())
        if (type->type == ancestor) return true;
    return false;
}

// Recursing before the own fields gives base-first order. Hidden names are not filtered: a field
// declared in both base and derived type is visited twice, with different owners.
void TypeInfo::ForEachField(const std::function<void(const TypeInfo&, const FieldInfo&)>& visit) const {
    if (const TypeInfo* base = Base()) base->ForEachField(visit);
    for (const FieldInfo& field : fields)
        visit(*this, field);
}

} // namespace Engine
