#pragma once
// How each field type is read from content, written back, copied with a tree and turned into text:
// FieldTraits<T>. The JSON type is only declared here (nlohmann/json_fwd.hpp): every use of a JSON value sits
// in FieldTraits.cpp, so a file that registers a type does not compile the JSON library.
// A trait has `name`, `Read(const Json&, T&, LoadContext&)` and `Write(const T&, Json& out)`, and optionally
// `Copy(const T&, T&, CloneContext&)` (default: assignment) and `Format(const T&, std::string_view format)`.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Content/CloneContext.h"
#include "Platform/Content/EnumRegistry.h"
#include "Platform/Content/LoadContext.h"
#include "Platform/Math/Color.h"
#include "Platform/Math/Quat.h"
#include "Platform/Math/Rect.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Math/Vec4.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"

namespace Engine {

using Json = nlohmann::json;

struct TypeInfo;

template <typename T, typename = void> struct IsRecord : std::false_type {};
template <typename T> struct IsRecord<T, std::void_t<decltype(T::velmoraIsRecord)>> : std::true_type {};

template <typename T, typename = void> struct FieldTraits {
    static_assert(sizeof(T) == 0, "This field type has no FieldTraits specialisation");
};

// The JSON work of the templates below, done once in FieldTraits.cpp.
namespace detail {
bool ReadFloats(const Json& value, float* out, size_t count, LoadContext& context, const char* description);
// An integer within [min, max], as the JSON library reads it into 64 bits.
bool ReadInteger(const Json& value, long double min, long double max, int64_t& out, LoadContext& context);
// A finite number; `single` also refuses one beyond the float range.
bool ReadNumber(const Json& value, bool single, double& out, LoadContext& context);
// A member name (looked up by `fromName`) or a number.
bool ReadEnumeration(const Json& value, std::optional<int64_t> (*fromName)(std::string_view),
                     const std::string& typeName, int64_t& out, LoadContext& context);
bool IsNull(const Json& value);
void ReportWrongReference(const Json& value, const Object& found, const std::string& wanted, LoadContext& context);
std::size_t ArraySize(const Json& value);
const Json& Element(const Json& array, std::size_t index);
void WriteSigned(int64_t value, Json& out);
void WriteUnsigned(uint64_t value, Json& out);
void WriteNumber(double value, Json& out);
void WriteText(const std::string& value, Json& out);
void WriteNull(Json& out);
void WriteEmptyArray(Json& out);
// Appends a null element to the array `out` and returns it, to be written in place.
Json& AppendElement(Json& out);
std::string FormatSigned(int64_t value, std::string_view format);
std::string FormatUnsigned(uint64_t value, std::string_view format);
// Floats and doubles apart: their shortest forms differ ("0.1" against "0.10000000149011612").
std::string FormatFloat(float value, std::string_view format);
std::string FormatDouble(double value, std::string_view format);
std::string FormatText(const std::string& value, std::string_view format);
} // namespace detail

template <> struct FieldTraits<bool> {
    static constexpr const char* name = "bool";
    static void Read(const Json& v, bool& out, LoadContext& c);
    static void Write(const bool& v, Json& out);
    static std::string Format(const bool& v, std::string_view f);
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // A char field would format as a character, not a number.
    static_assert(!std::is_same_v<T, char>, "A char field has no traits: use an integer type");
    static constexpr const char* name = "integer";
    static void Read(const Json& v, T& out, LoadContext& c) {
        int64_t value = 0;
        if (detail::ReadInteger(v, static_cast<long double>(std::numeric_limits<T>::min()),
                                static_cast<long double>(std::numeric_limits<T>::max()), value, c))
            out = static_cast<T>(value);
    }
    static void Write(const T& v, Json& out) {
        if constexpr (std::is_signed_v<T>)
            detail::WriteSigned(v, out);
        else
            detail::WriteUnsigned(v, out);
    }
    static std::string Format(const T& v, std::string_view f) {
        if constexpr (std::is_signed_v<T>)
            return detail::FormatSigned(v, f);
        else
            return detail::FormatUnsigned(v, f);
    }
};

template <typename T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* name = "number";
    static void Read(const Json& v, T& out, LoadContext& c) {
        double value = 0;
        if (detail::ReadNumber(v, std::is_same_v<T, float>, value, c)) out = static_cast<T>(value);
    }
    static void Write(const T& v, Json& out) { detail::WriteNumber(v, out); }
    static std::string Format(const T& v, std::string_view f) {
        if constexpr (std::is_same_v<T, float>)
            return detail::FormatFloat(v, f);
        else
            return detail::FormatDouble(static_cast<double>(v), f);
    }
};

template <> struct FieldTraits<std::string> {
    static constexpr const char* name = "string";
    static void Read(const Json& v, std::string& out, LoadContext& c);
    static void Write(const std::string& v, Json& out) { detail::WriteText(v, out); }
    static std::string Format(const std::string& v, std::string_view f) { return detail::FormatText(v, f); }
};

template <> struct FieldTraits<Vec2> {
    static constexpr const char* name = "Vec2";
    static void Read(const Json& v, Vec2& out, LoadContext& c);
    static void Write(const Vec2& v, Json& out);
    static std::string Format(const Vec2& v, std::string_view) { return v.ToString(); }
};

template <> struct FieldTraits<Vec3> {
    static constexpr const char* name = "Vec3";
    static void Read(const Json& v, Vec3& out, LoadContext& c);
    static void Write(const Vec3& v, Json& out);
    static std::string Format(const Vec3& v, std::string_view) { return v.ToString(); }
};

template <> struct FieldTraits<Vec4> {
    static constexpr const char* name = "Vec4";
    static void Read(const Json& v, Vec4& out, LoadContext& c);
    static void Write(const Vec4& v, Json& out);
};

template <> struct FieldTraits<Rect> {
    static constexpr const char* name = "Rect";
    static void Read(const Json& v, Rect& out, LoadContext& c);
    static void Write(const Rect& v, Json& out);
};

// Rotations are authored as Euler angles in degrees.
template <> struct FieldTraits<Quat> {
    static constexpr const char* name = "rotation";
    static void Read(const Json& v, Quat& out, LoadContext& c);
    static void Write(const Quat& v, Json& out);
    static std::string Format(const Quat& v, std::string_view) { return v.EulerAngles().ToString(); }
};

template <> struct FieldTraits<Color> {
    static constexpr const char* name = "Color";
    static void Read(const Json& v, Color& out, LoadContext& c);
    static void Write(const Color& v, Json& out);
    static std::string Format(const Color& v, std::string_view);
};

template <typename E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* name = "enumeration";
    static void Read(const Json& v, E& out, LoadContext& c) {
        int64_t value = 0;
        if (detail::ReadEnumeration(v, &FromName, TypeNameOf<E>(), value, c)) out = static_cast<E>(value);
    }
    static void Write(const E& v, Json& out) {
        if (EnumRegistry<E>::IsRegistered())
            detail::WriteText(EnumRegistry<E>::Name(v), out);
        else
            detail::WriteSigned(static_cast<int64_t>(v), out);
    }
    static std::string Format(const E& v, std::string_view) { return EnumRegistry<E>::Name(v); }

private:
    static std::optional<int64_t> FromName(std::string_view member) {
        if (auto value = EnumRegistry<E>::FromName(member)) return static_cast<int64_t>(*value);
        return std::nullopt;
    }
};

// What a reference points at, for people: a scene object's path ("Game/Level0/Needle"), a component's with its
// type ("Game/Level0/Needle (Rigidbody)"), an asset's resource path, or "none".
std::string DescribeReference(const Object* object);

// A reference to an object or component of the same file ({"ref": id}) or to an asset ({"asset": "path"}).
// A scene object stands for its Transform or for its first component of the wanted type.
template <typename T> struct FieldTraits<Ref<T>> {
    static constexpr const char* name = "reference";
    static void Read(const Json& v, Ref<T>& out, LoadContext& c) {
        if (detail::IsNull(v)) {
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
            detail::ReportWrongReference(v, *object, TypeNameOf<T>(), c);
            return;
        }
        out = Ref<T>(typed);
    }
    static void Write(const Ref<T>&, Json& out) { detail::WriteNull(out); }
    static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& c) { to = c.Remap(from); }
    // For people (the inspector), not for text templates: a reference has no text form there.
    static std::string Describe(const Ref<T>& v) { return DescribeReference(v.TryGet()); }
};

template <typename T> struct FieldTraits<std::vector<T>> {
    static constexpr const char* name = "list";
    static void Read(const Json& v, std::vector<T>& out, LoadContext& c) {
        if (!c.Expect(v, JsonKind::Array, "an array")) return;
        std::vector<T> values(detail::ArraySize(v));
        for (size_t i = 0; i < values.size(); ++i) {
            FieldScope scope(c, std::to_string(i), true);
            FieldTraits<T>::Read(detail::Element(v, i), values[i], c);
        }
        out = std::move(values);
    }
    static void Write(const std::vector<T>& v, Json& out) {
        detail::WriteEmptyArray(out);
        for (const T& element : v)
            FieldTraits<T>::Write(element, detail::AppendElement(out));
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& c);
};

// Records: a JSON object whose keys are the record's registered fields.
void ReadRecord(const TypeInfo& type, void* self, const Json& value, LoadContext& context);
void WriteRecord(const TypeInfo& type, const void* self, Json& out);
void CopyRecord(const TypeInfo& type, const void* from, void* to, CloneContext& context);
const TypeInfo& RecordType(std::type_index type);

template <typename T> struct FieldTraits<T, std::enable_if_t<IsRecord<T>::value>> {
    static constexpr const char* name = "record";
    static void Read(const Json& v, T& out, LoadContext& c) { ReadRecord(RecordType(typeid(T)), &out, v, c); }
    static void Write(const T& v, Json& out) { WriteRecord(RecordType(typeid(T)), &v, out); }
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

template <typename T, typename = void> struct HasDescribe : std::false_type {};
template <typename T>
struct HasDescribe<T, std::void_t<decltype(FieldTraits<T>::Describe(std::declval<const T&>()))>> : std::true_type {};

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

} // namespace Engine
