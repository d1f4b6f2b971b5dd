#pragma once
// Registering a type with the reflection registry. In the type's .cpp:
//   VELMORA_REGISTER(GameEventListener) {
//       type.Base<ScriptComponent>().Field("gameEvent", &GameEventListener::gameEvent);
//   }
// Field types are read, written, copied and formatted through FieldTraits<T> (FieldTraits.h); records (plain
// structs embedded in components, marked with VELMORA_RECORD from Record.h) register their own fields the
// same way. Nothing here compiles the JSON library or the text formatter.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Content/FieldTraits.h"
#include "Platform/Content/Record.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

namespace detail {
// What a method registered for response lists belongs to and takes, and how its argument is read.
template <typename M> struct MethodSignature;
template <typename C> struct MethodSignature<void (C::*)()> {
    using Class = C;
    static constexpr ArgumentKind parameter = ArgumentKind::None;
};
template <typename C> struct MethodSignature<void (C::*)(int)> {
    using Class = C;
    static constexpr ArgumentKind parameter = ArgumentKind::Int;
    static int From(const Argument& argument) { return argument.intValue; }
};
template <typename C> struct MethodSignature<void (C::*)(float)> {
    using Class = C;
    static constexpr ArgumentKind parameter = ArgumentKind::Float;
    static float From(const Argument& argument) { return argument.floatValue; }
};
template <typename C> struct MethodSignature<void (C::*)(bool)> {
    using Class = C;
    static constexpr ArgumentKind parameter = ArgumentKind::Bool;
    static bool From(const Argument& argument) { return argument.boolValue; }
};
template <typename C> struct MethodSignature<void (C::*)(const std::string&)> {
    using Class = C;
    static constexpr ArgumentKind parameter = ArgumentKind::String;
    static const std::string& From(const Argument& argument) { return argument.stringValue; }
};
template <typename C, typename E>
    requires std::is_enum_v<E>
struct MethodSignature<void (C::*)(E)> {
    using Class = C;
    static constexpr ArgumentKind parameter = ArgumentKind::Int;
    static E From(const Argument& argument) { return static_cast<E>(argument.intValue); }
};
} // namespace detail

template <typename T> class TypeBuilder {
public:
    // The builder keeps only a reference, so it can be passed by value into the registration body
    // and its calls still change the registered TypeInfo.
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <typename B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Only the type's identity is stored, so the base may be registered later than this type.
        // There is room for one base: a second call replaces the first.
        _info.baseType = std::type_index(typeid(B));
        return *this;
    }

    template <typename C, typename M> TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo field;
        field.name = std::move(name);
        field.typeName = FieldTraits<M>::name;
        field.read = [member](void* self, const Json& value, LoadContext& context) {
            FieldTraits<M>::Read(value, static_cast<C*>(static_cast<T*>(self))->*member, context);
        };
        field.write.into = [member](const void* self, Json& out) {
            FieldTraits<M>::Write(static_cast<const C*>(static_cast<const T*>(self))->*member, out);
        };
        field.copy = [member](const void* from, void* to, CloneContext& context) {
            detail::CopyValue(static_cast<const C*>(static_cast<const T*>(from))->*member,
                              static_cast<C*>(static_cast<T*>(to))->*member, context);
        };
#ifdef VELMORA_INSPECTOR
        if constexpr (std::is_enum_v<M>)
            field.choices = [] {
                std::vector<std::string> names;
                for (const auto& member : EnumRegistry<M>::Members())
                    names.push_back(member.name);
                return names;
            };
        if constexpr (detail::HasDescribe<M>::value)
            field.describe = [member](const void* self) {
                return FieldTraits<M>::Describe(static_cast<const C*>(static_cast<const T*>(self))->*member);
            };
#endif
        if constexpr (detail::HasFormat<M>::value)
            field.format = [member](const void* self, std::string_view format) {
                return FieldTraits<M>::Format(static_cast<const C*>(static_cast<const T*>(self))->*member,
                                              format);
            };
        _info.fields.push_back(std::move(field));
        return *this;
    }

    // A read-only value for text templates: a const member function without arguments.
    template <typename C, typename R> TypeBuilder& Property(std::string name, R (C::*getter)() const) {
        using Value = std::decay_t<R>;
        // The check is made on the decayed type, so a getter returning const std::string& uses the
        // traits of std::string.
        static_assert(detail::HasFormat<Value>::value, "The property's type cannot be turned into text");
        _info.properties.push_back({std::move(name), [getter](const void* self, std::string_view format) {
                                        return FieldTraits<Value>::Format(
                                            (static_cast<const C*>(static_cast<const T*>(self))->*getter)(),
                                            format);
                                    }});
        return *this;
    }

    // A public method that response lists may call: no argument, or one int, float, bool, string or
    // enumeration (wired as its number). The method is a template argument so that calling it is one plain
    // function call, the method inlined into it:
    //   type.Method<&Counter::Increment>("Increment");
    template <auto method> TypeBuilder& Method(std::string name) {
        using Signature = detail::MethodSignature<decltype(method)>;
        _info.methods.push_back({std::move(name), Signature::parameter, &Call<method>, {}});
        return *this;
    }

    // Checks the constant that content wires to the method registered last: a warning names a bad one when
    // the content loads. The wiring is kept, so the call still fails where the method rejects it.
    TypeBuilder& ArgumentCheck(std::string (*check)(const Argument&)) {
        // This applies to the last entry, so it must follow a Method call directly in the chain;
        // with no method registered yet, back() on the empty list is undefined behaviour.
        _info.methods.back().checkArgument = check;
        return *this;
    }

    TypeBuilder& ExecutionOrder(int order) {
        _info.executionOrder = order;
        return *this;
    }
    TypeBuilder& AssetMenu(std::string path, std::string defaultName, int order = 0) {
        _info.menu = AssetMenuEntry{std::move(path), std::move(defaultName), order};
        return *this;
    }

private:
    template <typename C> static C& Cast(Object& self) {
        if constexpr (std::is_base_of_v<Object, C>)
            return static_cast<C&>(self);
        else
            return dynamic_cast<C&>(self);
    }
    template <auto method> static void Call(Object& self, const Argument& argument) {
        using Signature = detail::MethodSignature<decltype(method)>;
        auto& object = Cast<typename Signature::Class>(self);
        if constexpr (Signature::parameter == ArgumentKind::None) {
            (void)argument;
            (object.*method)();
        } else {
            (object.*method)(Signature::From(argument));
        }
    }

    TypeInfo& _info;
};

class DataAsset;

// Fills in what can be told from T alone. Anything derived from Object that is not a Component
// counts as a data asset, and a type outside Object is a record, which gets neither fromObject nor
// create.
template <typename T> TypeBuilder<T> RegisterType(std::string name) {
    TypeInfo& info = TypeRegistry::Add(std::move(name), typeid(T));
    if constexpr (std::is_base_of_v<Object, T>) {
        // The cast yields the address of the T itself, which the field closures rely on, or null
        // when the object is not a T.
        info.fromObject = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
        if constexpr (std::is_base_of_v<Component, T>)
            info.kind = TypeKind::Component;
        else
            info.kind = TypeKind::DataAsset;
        info.abstract = std::is_abstract_v<T>;
        // Abstract types and those without a public default constructor get no create function but
        // can still be named and used as bases. DataAsset, whose constructor is protected, is one
        // of them.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Object>(new T()); };
    } else {
        info.kind = TypeKind::Record;
    }
    return TypeBuilder<T>(info);
}

} // namespace Engine

// The second layer makes macro arguments expand before ## joins them.
#define VELMORA_REGISTER_CONCAT_(a, b) a##b
#define VELMORA_REGISTER_CONCAT(a, b) VELMORA_REGISTER_CONCAT_(a, b)
// Declares the body function, calls it from the initialiser of a static bool, and ends with the
// function's header so that the braces after the macro become its body. Type is pasted into those
// names, so it must be a plain identifier: use the macro inside the type's namespace, not with a
// qualified name. The same text becomes the registered name.
#define VELMORA_REGISTER(Type)                                                                               \
    static void VELMORA_REGISTER_CONCAT(velmoraReflect_, Type)(::Engine::TypeBuilder<Type> type);            \
    [[maybe_unused]] static const bool VELMORA_REGISTER_CONCAT(velmoraRegistered_, Type) =                   \
        (VELMORA_REGISTER_CONCAT(velmoraReflect_, Type)(::Engine::RegisterType<Type>(#Type)), true);         \
    static void VELMORA_REGISTER_CONCAT(velmoraReflect_,                                                     \
                                        Type)([[maybe_unused]] ::Engine::TypeBuilder<Type> type)

#include "Platform/Content/ResponseList.h"

namespace Engine {

void WriteResponseList(const ResponseListBase& list, Json& out);
// One line per target: "Game/Level0/Sfx (SoundManager).PlayCrack", with a wired constant after it.
std::string DescribeResponseList(const ResponseListBase& list);

template <typename T> struct FieldTraits<ResponseList<T>> {
    static constexpr const char* name = "response list";
    static void Read(const Json& v, ResponseList<T>& out, LoadContext& c) {
        out.Read(v, c, std::is_void_v<T> ? ArgumentKind::None : PayloadKind<T>());
    }
    static void Write(const ResponseList<T>& v, Json& out) { WriteResponseList(v, out); }
    static void Copy(const ResponseList<T>& from, ResponseList<T>& to, CloneContext& c) {
        to.CopyFrom(from, c);
    }
    static std::string Describe(const ResponseList<T>& v) { return DescribeResponseList(v); }
};

} // namespace Engine
