#pragma once
// The reflection registry: every component, data asset and embedded record type registers its name, its
// serialised fields and its public methods once. Content loading, cloning, response lists, the asset menu and
// text templates are all driven by it, so none of them needs per-type code.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Content/Argument.h"

namespace Engine {

class Object;
class LoadContext;
class CloneContext;

// Writes a field's value. `into` fills a JSON value in place, so that registering a field needs only the JSON
// type's declaration; called like a function, the writer returns the value.
struct FieldWriter {
    std::function<void(const void* self, nlohmann::json& out)> into;

    explicit operator bool() const { return static_cast<bool>(into); }
    nlohmann::json operator()(const void* self) const;
};

struct FieldInfo {
    std::string name;
    std::string typeName; // for messages
    // `self` points at the registering type (see TypeInfo::fromObject).
    std::function<void(void* self, const nlohmann::json& value, LoadContext& context)> read;
    FieldWriter write;
    std::function<void(const void* from, void* to, CloneContext& context)> copy;
    // Value as text, with a format in the text library's syntax ("", ".2f"); throws on a format the type
    // refuses.
    std::function<std::string(const void* self, std::string_view format)> format;
#ifdef VELMORA_INSPECTOR
    // For the inspector only, so player builds carry none of it.
    // What a value that has no text form points at, for people (references, response lists); else empty.
    std::function<std::string(const void* self)> describe;
    // The names an enumeration's value may take, in declaration order; empty for other kinds. Read when asked,
    // since an enumeration's names may be registered after the type that uses it.
    std::function<std::vector<std::string>()> choices;
#endif
};

// A read-only value offered to text templates.
struct PropertyInfo {
    std::string name;
    std::function<std::string(const void* self, std::string_view format)> format;
};

struct MethodInfo {
    std::string name;
    ArgumentKind parameter = ArgumentKind::None;
    // A plain function made for the method when it is registered: one call reaches it.
    void (*invoke)(Object& self, const Argument& argument) = nullptr;
    // Optional: empty when a constant argument wired in content suits the method, else what is wrong with it.
    std::function<std::string(const Argument& argument)> checkArgument;
};

struct AssetMenuEntry {
    std::string path;        // "Velmora/Game Events/Game Event"
    std::string defaultName; // "New Game Event"
    int order = 0;
};

enum class TypeKind { Component, DataAsset, Record, Other };

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::optional<std::type_index> baseType;
    TypeKind kind = TypeKind::Other;
    bool abstract = false;
    std::function<std::unique_ptr<Object>()> create; // components and data assets
    std::function<void*(Object*)> fromObject;        // Object* -> pointer to this type, or nullptr
    std::vector<FieldInfo> fields;
    std::vector<PropertyInfo> properties;
    std::vector<MethodInfo> methods;
    int executionOrder = 0;
    std::optional<AssetMenuEntry> menu;

    bool IsComponent() const { return kind == TypeKind::Component; }
    bool IsDataAsset() const { return kind == TypeKind::DataAsset; }
    const TypeInfo* Base() const;
    // Own first, then up the base chain; the TypeInfo that declares it comes back in `owner`.
    const FieldInfo* FindField(std::string_view fieldName, const TypeInfo** owner = nullptr) const;
    const PropertyInfo* FindProperty(std::string_view propertyName, const TypeInfo** owner = nullptr) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    bool DerivesFrom(std::type_index ancestor) const;
    // Every field of the chain, base first, with the TypeInfo that declares it.
    void ForEachField(const std::function<void(const TypeInfo& owner, const FieldInfo& field)>& visit) const;
};

class TypeRegistry {
public:
    static TypeInfo& Add(std::string name, std::type_index type);
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    static std::vector<const TypeInfo*> MenuEntries(); // by folder, then order
};

} // namespace Engine
