/*
 * Turns JSON values into typed fields and back, and field values into text, for the trait
 * templates, so that the JSON library is compiled here rather than in each file that registers a
 * type. Readers check the kind and range of a value first, report a mismatch to the LoadContext
 * and return false, or simply return in the case of the trait readers. The trait readers assign
 * their destination only after the whole value has passed, so a refused value leaves the field as
 * it was. Loading can therefore go on after a bad field and collect further problems.
 */
#include "Platform/Content/FieldTraits.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Content/DataAsset.h"
#include "Platform/Content/FormerNames.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/SceneObject.h"

namespace Engine {
namespace {

// Finite and within the float range: a double such as 1e39 is finite as read but infinite once stored.
bool FitsFloat(double value) {
    // The comparison is made in double, before any narrowing: 3e38 passes, while 1e39 is above the
    // float maximum of about 3.4e38 and is refused.
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

// Wraps the caller's format in a replacement field, so ".2f" becomes "{:.2f}" and an empty format
// becomes "{:}", the default form. The string is known only at run time, hence fmt::runtime; fmt
// throws format_error when the format does not suit the type.
template <typename T> std::string FormatValue(const T& value, std::string_view format) {
    return fmt::format(fmt::runtime("{:" + std::string(format) + "}"), value);
}

} // namespace

namespace detail {

// `out` must have room for `count` floats. Elements are stored as they pass, so a failure at the
// third leaves the first two written; callers pass a local array and copy it to the field only on
// true.
bool ReadFloats(const Json& value, float* out, size_t count, LoadContext& context, const char* description) {
    if (!value.is_array() || value.size() != count) {
        // The length is added for arrays only, since there the kind is right and the count is what
        // differs: "expected [x, y, z], got an array of 2".
        context.Error(std::string("expected ") + description + ", got " + JsonKindName(value) +
                      (value.is_array() ? " of " + std::to_string(value.size()) : std::string()));
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number() || !FitsFloat(value[i].get<double>())) {
            context.Error(std::string("expected ") + description + " of finite numbers (within +-3.4e38)");
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

// The result travels as 64 bits whatever the field's type. For an unsigned 64-bit field,
// 18446744073709551615 leaves here as -1, and the caller's cast to its own type restores the
// original value.
bool ReadInteger(const Json& value, long double min, long double max, int64_t& out, LoadContext& context) {
    if (!context.Expect(value, JsonKind::Integer, "an integer")) return false;
    // The library keeps signed and unsigned integers apart. Reading each in its own form before
    // widening keeps a large unsigned value from looking negative and slipping under `max`.
    auto wide = value.is_number_unsigned() ? static_cast<long double>(value.get<uint64_t>())
                                           : static_cast<long double>(value.get<int64_t>());
    if (wide < min || wide > max) {
        context.Error("integer " + value.dump() + " is out of range");
        return false;
    }
    out = value.get<int64_t>();
    return true;
}

// Integers count as numbers here, so 3 is read as 3.0. `single` is set for float fields, whose
// caller narrows the result afterwards.
bool ReadNumber(const Json& value, bool single, double& out, LoadContext& context) {
    if (!context.Expect(value, JsonKind::Number, "a number")) return false;
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        context.Error("number is not finite");
        return false;
    }
    if (single && !FitsFloat(number)) {
        context.Error("number " + value.dump() + " is too large for a float");
        return false;
    }
    out = number;
    return true;
}

// Numbers are taken as they are, without checking that a member has that value; only names are
// looked up. `fromName` is a plain function pointer so that this code need not be a template over
// the enumeration.
bool ReadEnumeration(const Json& value, std::optional<int64_t> (*fromName)(std::string_view),
                     const std::string& typeName, int64_t& out, LoadContext& context) {
    if (value.is_number_integer()) {
        out = value.get<int64_t>();
        return true;
    }
    if (!value.is_string()) {
        context.Error(std::string("expected a member name or number, got ") + JsonKindName(value));
        return false;
    }
    const auto& member = value.get_ref<const std::string&>();
    if (auto number = fromName(member)) {
        out = *number;
        return true;
    }
    // Built with fmt: g++ 12 at -O2 warns falsely (-Wrestrict) on "'" + std::string&&.
    context.Error(fmt::format("'{}' names no member of {}{}", QuotedText::Of(member), typeName,
                              FormerNames::MemberHint(typeName, member)));
    return false;
}

bool IsNull(const Json& value) { return value.is_null(); }

// Called when the reference did resolve, but to an object of an unsuitable type; the message
// quotes the reference as written in the content.
void ReportWrongReference(const Json& value, const Object& found, const std::string& wanted, LoadContext& context) {
    context.Error(QuotedText::Of(value.dump()) + " is a " + found.TypeName() + ", not a " + wanted);
}

std::size_t ArraySize(const Json& value) { return value.size(); }
const Json& Element(const Json& array, std::size_t index) { return array[index]; }

void WriteSigned(int64_t value, Json& out) { out = value; }
void WriteUnsigned(uint64_t value, Json& out) { out = value; }
void WriteNumber(double value, Json& out) { out = value; }
void WriteText(const std::string& value, Json& out) { out = value; }
void WriteNull(Json& out) { out = nullptr; }
void WriteEmptyArray(Json& out) { out = Json::array(); }
// The returned reference points into the array's own storage, so finish writing the element before
// appending another, which may move it.
Json& AppendElement(Json& out) {
    out.push_back(nullptr);
    return out.back();
}

std::string FormatSigned(int64_t value, std::string_view format) { return FormatValue(value, format); }
std::string FormatUnsigned(uint64_t value, std::string_view format) { return FormatValue(value, format); }
std::string FormatFloat(float value, std::string_view format) { return FormatValue(value, format); }
std::string FormatDouble(double value, std::string_view format) { return FormatValue(value, format); }
std::string FormatText(const std::string& value, std::string_view format) { return FormatValue(value, format); }

} // namespace detail

void FieldTraits<bool>::Read(const Json& v, bool& out, LoadContext& c) {
    if (c.Expect(v, JsonKind::Boolean, "a boolean")) out = v.get<bool>();
}
void FieldTraits<bool>::Write(const bool& v, Json& out) { out = v; }
// Without a format the text is "True" or "False", capitalised, unlike fmt's own "true" and
// "false"; a given format goes to fmt, so "d" yields 1 or 0.
std::string FieldTraits<bool>::Format(const bool& v, std::string_view f) {
    return f.empty() ? (v ? "True" : "False") : FormatValue(v, f);
}

void FieldTraits<std::string>::Read(const Json& v, std::string& out, LoadContext& c) {
    if (c.Expect(v, JsonKind::String, "a string")) out = v.get<std::string>();
}

void FieldTraits<Vec2>::Read(const Json& v, Vec2& out, LoadContext& c) {
    float xy[2];
    if (detail::ReadFloats(v, xy, 2, c, "[x, y]")) out = {xy[0], xy[1]};
}
void FieldTraits<Vec2>::Write(const Vec2& v, Json& out) { out = Json::array({v.x, v.y}); }

void FieldTraits<Vec3>::Read(const Json& v, Vec3& out, LoadContext& c) {
    float xyz[3];
    if (detail::ReadFloats(v, xyz, 3, c, "[x, y, z]")) out = {xyz[0], xyz[1], xyz[2]};
}
void FieldTraits<Vec3>::Write(const Vec3& v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

void FieldTraits<Vec4>::Read(const Json& v, Vec4& out, LoadContext& c) {
    float r[4];
    if (detail::ReadFloats(v, r, 4, c, "[x, y, z, w]")) out = {r[0], r[1], r[2], r[3]};
}
void FieldTraits<Vec4>::Write(const Vec4& v, Json& out) { out = Json::array({v.x, v.y, v.z, v.w}); }

void FieldTraits<Rect>::Read(const Json& v, Rect& out, LoadContext& c) {
    float r[4];
    if (detail::ReadFloats(v, r, 4, c, "[x, y, width, height]")) out = {r[0], r[1], r[2], r[3]};
}
void FieldTraits<Rect>::Write(const Rect& v, Json& out) { out = Json::array({v.x, v.y, v.width, v.height}); }

// Content holds three angles rather than the four quaternion components. Writing converts back
// through EulerAngles, so the angles written are derived from the rotation and not remembered from
// the file.
void FieldTraits<Quat>::Read(const Json& v, Quat& out, LoadContext& c) {
    float xyz[3];
    if (detail::ReadFloats(v, xyz, 3, c, "Euler angles [x, y, z]")) out = Quat::Euler(xyz[0], xyz[1], xyz[2]);
}
void FieldTraits<Quat>::Write(const Quat& v, Json& out) {
    Vec3 e = v.EulerAngles();
    out = Json::array({e.x, e.y, e.z});
}

void FieldTraits<Color>::Read(const Json& v, Color& out, LoadContext& c) {
    // Alpha starts at 1 and stays so when only three elements are read, so [1, 0, 0] gives opaque
    // red.
    float rgba[4] = {0, 0, 0, 1};
    // Exactly three elements take the first branch; everything else, including values that are not
    // arrays, goes to the four-element read, which accepts it or reports the error.
    if (v.is_array() && v.size() == 3 ? detail::ReadFloats(v, rgba, 3, c, "[r, g, b] or [r, g, b, a]")
                                      : detail::ReadFloats(v, rgba, 4, c, "[r, g, b] or [r, g, b, a]"))
        out = {rgba[0], rgba[1], rgba[2], rgba[3]};
}
void FieldTraits<Color>::Write(const Color& v, Json& out) { out = Json::array({v.r, v.g, v.b, v.a}); }
std::string FieldTraits<Color>::Format(const Color& v, std::string_view) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", v.r, v.g, v.b, v.a);
}

// Null is tested first because the last line calls through the pointer. An asset without a
// resource path, such as one made in code, falls through to its type name.
std::string DescribeReference(const Object* object) {
    if (!object) return "none";
    if (const auto* sceneObject = dynamic_cast<const SceneObject*>(object)) return sceneObject->Path();
    if (const auto* component = dynamic_cast<const Component*>(object))
        return component->sceneObject().Path() + " (" + component->TypeName() + ")";
    if (const auto* asset = dynamic_cast<const DataAsset*>(object))
        if (!asset->ResourcePath().empty()) return asset->ResourcePath();
    return object->TypeName();
}

} // namespace Engine
