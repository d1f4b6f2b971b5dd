#pragma once
// Registering a type with the reflection registry. In the type's .cpp:
//   VELMORA_REGISTER(GameEventListener) {
//       type.Base<ScriptComponent>().Field("gameEvent", &GameEventListener::gameEvent);
//   }
// Field types are read, written, copied and formatted through FieldTraits<T>; records (plain structs embedded
// in components) register their own fields the same way and are marked with VELMORA_RECORD.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Content/CloneContext.h"
#include "Platform/Content/EnumRegistry.h"
#include "Platform/Content/FormerNames.h"
#include "Platform/Content/LoadContext.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Math/Color.h"
#include "Platform/Math/Quat.h"
#include "Platform/Math/Rect.h"
#include "Platform/Math/Vec4.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"

// Marks a struct as a record whose fields are registered (VELMORA_REGISTER) and embedded in content.
#define VELMORA_RECORD static constexpr bool velmoraIsRecord = true

namespace Engine {

using Json = nlohmann::json;

template <typename T, typename = void> struct IsRecord : std::false_type {};
template <typename T> struct IsRecord<T, std::void_t<decltype(T::velmoraIsRecord)>> : std::true_type {};

template <typename T, typename = void> struct FieldTraits {
    static_assert(sizeof(T) == 0, "This field type has no FieldTraits specialisation");
};

namespace detail {
template <typename T> std::string FormatValue(const T& value, std::string_view format) {
    return fmt::format(fmt::runtime("{:" + std::string(format) + "}"), value);
}
bool ReadFloats(const Json& value, float* out, size_t count, LoadContext& context, const char* description);
} // namespace detail

// Finite and within the float range: a double such as 1e39 is finite as read but infinite once stored.
inline bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

template <> struct FieldTraits<bool> {
    static constexpr const char* name = "bool";
    static void Read(const Json& v, bool& out, LoadContext& c) {
        if (c.Expect(v, Json::value_t::boolean, "a boolean")) out = v.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
    static std::string Format(const bool& v, std::string_view f) {
        return f.empty() ? (v ? "True" : "False") : detail::FormatValue(v, f);
    }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* name = "integer";
    static void Read(const Json& v, T& out, LoadContext& c) {
        if (!c.Expect(v, Json::value_t::number_integer, "an integer")) return;
        auto wide = v.is_number_unsigned() ? static_cast<long double>(v.get<uint64_t>())
                                           : static_cast<long double>(v.get<int64_t>());
        if (wide < static_cast<long double>(std::numeric_limits<T>::min()) ||
            wide > static_cast<long double>(std::numeric_limits<T>::max())) {
            c.Error("integer " + v.dump() + " is out of range");
            return;
        }
        out = static_cast<T>(v.get<int64_t>());
    }
    static Json Write(const T& v) { return v; }
    static std::string Format(const T& v, std::string_view f) { return detail::FormatValue(v, f); }
};

template <typename T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* name = "number";
    static void Read(const Json& v, T& out, LoadContext& c) {
        if (!c.Expect(v, Json::value_t::number_float, "a number")) return;
        const double value = v.get<double>();
        if (!std::isfinite(value))
            c.Error("number is not finite");
        else if (std::is_same_v<T, float> && !FitsFloat(value))
            c.Error("number " + v.dump() + " is too large for a float");
        else
            out = static_cast<T>(value);
    }
    static Json Write(const T& v) { return v; }
    static std::string Format(const T& v, std::string_view f) { return detail::FormatValue(v, f); }
};

template <> struct FieldTraits<std::string> {
    static constexpr const char* name = "string";
    static void Read(const Json& v, std::string& out, LoadContext& c) {
        if (c.Expect(v, Json::value_t::string, "a string")) out = v.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
    static std::string Format(const std::string& v, std::string_view f) { return detail::FormatValue(v, f); }
};

template <> struct FieldTraits<Vec2> {
    static constexpr const char* name = "Vec2";
    static void Read(const Json& v, Vec2& out, LoadContext& c) {
        float xy[2];
        if (detail::ReadFloats(v, xy, 2, c, "[x, y]")) out = {xy[0], xy[1]};
    }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static std::string Format(const Vec2& v, std::string_view) { return v.ToString(); }
};

template <> struct FieldTraits<Vec3> {
    static constexpr const char* name = "Vec3";
    static void Read(const Json& v, Vec3& out, LoadContext& c) {
        float xyz[3];
        if (detail::ReadFloats(v, xyz, 3, c, "[x, y, z]")) out = {xyz[0], xyz[1], xyz[2]};
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static std::string Format(const Vec3& v, std::string_view) { return v.ToString(); }
};

template <> struct FieldTraits<Vec4> {
    static constexpr const char* name = "Vec4";
    static void Read(const Json& v, Vec4& out, LoadContext& c) {
        float r[4];
        if (detail::ReadFloats(v, r, 4, c, "[x, y, z, w]")) out = {r[0], r[1], r[2], r[3]};
    }
    static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <> struct FieldTraits<Rect> {
    static constexpr const char* name = "Rect";
    static void Read(const Json& v, Rect& out, LoadContext& c) {
        float r[4];
        if (detail::ReadFloats(v, r, 4, c, "[x, y, width, height]")) out = {r[0], r[1], r[2], r[3]};
    }
    static Json Write(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
};

// Rotations are authored as Euler angles in degrees.
template <> struct FieldTraits<Quat> {
    static constexpr const char* name = "rotation";
    static void Read(const Json& v, Quat& out, LoadContext& c) {
        float xyz[3];
        if (detail::ReadFloats(v, xyz, 3, c, "Euler angles [x, y, z]"))
            out = Quat::Euler(xyz[0], xyz[1], xyz[2]);
    }
    static Json Write(const Quat& v) {
        Vec3 e = v.EulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
    static std::string Format(const Quat& v, std::string_view) { return v.EulerAngles().ToString(); }
};

template <> struct FieldTraits<Color> {
    static constexpr const char* name = "Color";
    static void Read(const Json& v, Color& out, LoadContext& c) {
        float rgba[4] = {0, 0, 0, 1};
        if (v.is_array() && v.size() == 3 ? detail::ReadFloats(v, rgba, 3, c, "[r, g, b] or [r, g, b, a]")
                                          : detail::ReadFloats(v, rgba, 4, c, "[r, g, b] or [r, g, b, a]"))
            out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static std::string Format(const Color& v, std::string_view) {
        return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", v.r, v.g, v.b, v.a);
    }
};

template <typename E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* name = "enumeration";
    static void Read(const Json& v, E& out, LoadContext& c) {
        if (v.is_number_integer()) {
            out = static_cast<E>(v.get<int64_t>());
        } else if (v.is_string()) {
            if (auto value = EnumRegistry<E>::FromName(v.get<std::string>()))
                out = *value;
            else
                // Built with fmt: g++ 12 at -O2 warns falsely (-Wrestrict) on "'" + std::string&&.
                c.Error(fmt::format("'{}' names no member of {}{}", QuotedText::Of(v.get<std::string>()),
                                    TypeNameOf<E>(),
                                    FormerNames::MemberHint(TypeNameOf<E>(), v.get<std::string>())));
        } else {
            c.Error(std::string("expected a member name or number, got ") + JsonKindName(v));
        }
    }
    static Json Write(const E& v) {
        if (EnumRegistry<E>::IsRegistered()) return EnumRegistry<E>::Name(v);
        return static_cast<int64_t>(v);
    }
    static std::string Format(const E& v, std::string_view) { return EnumRegistry<E>::Name(v); }
};

// A reference to an object or component of the same file ({"ref": id}) or to an asset ({"asset": "path"}).
// A scene object stands for its Transform or for its first component of the wanted type.
template <typename T> struct FieldTraits<Ref<T>> {
    static constexpr const char* name = "reference";
    static void Read(const Json& v, Ref<T>& out, LoadContext& c) {
        if (v.is_null()) {
            out = {};
            return;
        }
        Object* object = c.ResolveObject(v);
        if (!object) return;
        T* typed = dynamic_cast<T*>(object);
        if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, Component>) {
            if (!typed)
                if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
                    typed = sceneObject->GetComponent<T>().TryGet();
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            if (!typed)
                if (auto* component = dynamic_cast<Component*>(object)) typed = &component->sceneObject();
        }
        if (!typed) {
            c.Error(QuotedText::Of(v.dump()) + " is a " + object->TypeName() + ", not a " + TypeNameOf<T>());
            return;
        }
        out = Ref<T>(typed);
    }
    static Json Write(const Ref<T>&) { return nullptr; }
    static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& c) { to = c.Remap(from); }
};

template <typename T> struct FieldTraits<std::vector<T>> {
    static constexpr const char* name = "list";
    static void Read(const Json& v, std::vector<T>& out, LoadContext& c) {
        if (!c.Expect(v, Json::value_t::array, "an array")) return;
        std::vector<T> values(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            FieldScope scope(c, std::to_string(i), true);
            FieldTraits<T>::Read(v[i], values[i], c);
        }
        out = std::move(values);
    }
    static Json Write(const std::vector<T>& v) {
        Json array = Json::array();
        for (const T& element : v)
            array.push_back(FieldTraits<T>::Write(element));
        return array;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& c);
};

// Records: a JSON object whose keys are the record's registered fields.
void ReadRecord(const TypeInfo& type, void* self, const Json& value, LoadContext& context);
Json WriteRecord(const TypeInfo& type, const void* self);
void CopyRecord(const TypeInfo& type, const void* from, void* to, CloneContext& context);
const TypeInfo& RecordType(std::type_index type);

template <typename T> struct FieldTraits<T, std::enable_if_t<IsRecord<T>::value>> {
    static constexpr const char* name = "record";
    static void Read(const Json& v, T& out, LoadContext& c) { ReadRecord(RecordType(typeid(T)), &out, v, c); }
    static Json Write(const T& v) { return WriteRecord(RecordType(typeid(T)), &v); }
    static void Copy(const T& from, T& to, CloneContext& c) {
        CopyRecord(RecordType(typeid(T)), &from, &to, c);
    }
};

namespace detail {
template <typename T, typename = void> struct HasCopy : std::false_type {};
template <typename T>
struct HasCopy<T, std::void_t<decltype(FieldTraits<T>::Copy(std::declval<const T&>(), std::declval<T&>(),
                                                            std::declval<CloneContext&>()))>>
    : std::true_type {};
template <typename T, typename = void> struct HasFormat : std::false_type {};
template <typename T>
struct HasFormat<T,
                 std::void_t<decltype(FieldTraits<T>::Format(std::declval<const T&>(), std::string_view()))>>
    : std::true_type {};

template <typename T> void CopyValue(const T& from, T& to, CloneContext& context) {
    if constexpr (HasCopy<T>::value)
        FieldTraits<T>::Copy(from, to, context);
    else
        to = from;
}
} // namespace detail

template <typename T>
void FieldTraits<std::vector<T>>::Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& c) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i)
        detail::CopyValue(from[i], to[i], c);
}

template <typename T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <typename B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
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
        field.write = [member](const void* self) {
            return FieldTraits<M>::Write(static_cast<const C*>(static_cast<const T*>(self))->*member);
        };
        field.copy = [member](const void* from, void* to, CloneContext& context) {
            detail::CopyValue(static_cast<const C*>(static_cast<const T*>(from))->*member,
                              static_cast<C*>(static_cast<T*>(to))->*member, context);
        };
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
        static_assert(detail::HasFormat<Value>::value, "The property's type cannot be turned into text");
        _info.properties.push_back({std::move(name), [getter](const void* self, std::string_view format) {
                                        return FieldTraits<Value>::Format(
                                            (static_cast<const C*>(static_cast<const T*>(self))->*getter)(),
                                            format);
                                    }});
        return *this;
    }

    // A public method that response lists may call: no argument, or one int, float, bool or string.
    template <typename C> TypeBuilder& Method(std::string name, void (C::*method)()) {
        return AddMethod(std::move(name), ArgumentKind::None,
                         [method](Object& self, const Argument&) { (Cast<C>(self).*method)(); });
    }
    template <typename C> TypeBuilder& Method(std::string name, void (C::*method)(int)) {
        return AddMethod(std::move(name), ArgumentKind::Int,
                         [method](Object& self, const Argument& a) { (Cast<C>(self).*method)(a.intValue); });
    }
    template <typename C> TypeBuilder& Method(std::string name, void (C::*method)(float)) {
        return AddMethod(std::move(name), ArgumentKind::Float, [method](Object& self, const Argument& a) {
            (Cast<C>(self).*method)(a.floatValue);
        });
    }
    template <typename C> TypeBuilder& Method(std::string name, void (C::*method)(bool)) {
        return AddMethod(std::move(name), ArgumentKind::Bool,
                         [method](Object& self, const Argument& a) { (Cast<C>(self).*method)(a.boolValue); });
    }
    template <typename C> TypeBuilder& Method(std::string name, void (C::*method)(const std::string&)) {
        return AddMethod(std::move(name), ArgumentKind::String, [method](Object& self, const Argument& a) {
            (Cast<C>(self).*method)(a.stringValue);
        });
    }
    // An enumeration argument is wired as its number.
    template <typename C, typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
    TypeBuilder& Method(std::string name, void (C::*method)(E)) {
        return AddMethod(std::move(name), ArgumentKind::Int, [method](Object& self, const Argument& a) {
            (Cast<C>(self).*method)(static_cast<E>(a.intValue));
        });
    }

    // Checks the constant that content wires to the method registered last: a warning names a bad one when
    // the content loads. The wiring is kept, so the call still fails where the method rejects it.
    TypeBuilder& ArgumentCheck(std::string (*check)(const Argument&)) {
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
    TypeBuilder& AddMethod(std::string name, ArgumentKind parameter,
                           std::function<void(Object&, const Argument&)> invoke) {
        _info.methods.push_back({std::move(name), parameter, std::move(invoke), {}});
        return *this;
    }

    TypeInfo& _info;
};

class DataAsset;

template <typename T> TypeBuilder<T> RegisterType(std::string name) {
    TypeInfo& info = TypeRegistry::Add(std::move(name), typeid(T));
    if constexpr (std::is_base_of_v<Object, T>) {
        info.fromObject = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
        if constexpr (std::is_base_of_v<Component, T>)
            info.kind = TypeKind::Component;
        else
            info.kind = TypeKind::DataAsset;
        info.abstract = std::is_abstract_v<T>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Object>(new T()); };
    } else {
        info.kind = TypeKind::Record;
    }
    return TypeBuilder<T>(info);
}

} // namespace Engine

#define VELMORA_REGISTER_CONCAT_(a, b) a##b
#define VELMORA_REGISTER_CONCAT(a, b) VELMORA_REGISTER_CONCAT_(a, b)
#define VELMORA_REGISTER(Type)                                                                               \
    static void VELMORA_REGISTER_CONCAT(velmoraReflect_, Type)(::Engine::TypeBuilder<Type> type);            \
    [[maybe_unused]] static const bool VELMORA_REGISTER_CONCAT(velmoraRegistered_, Type) =                   \
        (VELMORA_REGISTER_CONCAT(velmoraReflect_, Type)(::Engine::RegisterType<Type>(#Type)), true);         \
    static void VELMORA_REGISTER_CONCAT(velmoraReflect_,                                                     \
                                        Type)([[maybe_unused]] ::Engine::TypeBuilder<Type> type)

#include "Platform/Content/ResponseList.h"

namespace Engine {

template <typename T> struct FieldTraits<ResponseList<T>> {
    static constexpr const char* name = "response list";
    static void Read(const Json& v, ResponseList<T>& out, LoadContext& c) {
        out.Read(v, c, std::is_void_v<T> ? ArgumentKind::None : PayloadKind<T>());
    }
    static Json Write(const ResponseList<T>& v) { return v.Write(); }
    static void Copy(const ResponseList<T>& from, ResponseList<T>& to, CloneContext& c) {
        to.CopyFrom(from, c);
    }
};

} // namespace Engine
