/*
 * Collects the problems found while one content file is read, each with its place in the file, and
 * resolves the references that the file holds. Expect and ResolveObject report through Error,
 * which adds the location from the current object and field paths. FieldScope extends the field
 * path while a nested value is being read, so a message names the exact element. Nothing here
 * throws to signal bad content: callers see false or null and may carry on.
 */
#include "Platform/Content/LoadContext.h"

#include <nlohmann/json.hpp>

#include "Platform/Content/Resources.h"
#include "Platform/Log/Log.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Objects/Object.h"

namespace Engine {

// Parts that are empty are left out. With both paths set the result reads like: file: Game/Level0:
// field 'points[2].x': expected a number, got a string.
std::string LoadContext::Located(const std::string& problem) const {
    std::string message = QuotedText::Of(_file);
    if (!objectPath.empty()) message += ": " + objectPath;
    if (!fieldPath.empty()) message += ": field '" + fieldPath + "'";
    return message + ": " + problem;
}

// Beyond MaxListedErrors problems are only counted, which bounds the memory and output a badly
// broken file can cause; Errors turns the count into one closing line.
void LoadContext::Error(const std::string& problem) {
    if (_errors.size() < MaxListedErrors)
        _errors.push_back(Located(problem));
    else
        ++_unlisted;
}

std::vector<std::string> LoadContext::Errors() const {
    // The closing line goes into a copy, so calling this repeatedly, or reporting more errors in
    // between, never leaves an outdated count in the stored list.
    std::vector<std::string> errors = _errors;
    if (_unlisted > 0)
        errors.push_back(QuotedText::Of(_file) + ": " + std::to_string(_unlisted) + " more problems not listed");
    return errors;
}

// Goes straight to the log and is not kept, so it does not appear in Errors. The message is passed
// as an argument to "{}" because braces in it would otherwise be read as formatting.
void LoadContext::Warning(const std::string& problem) const {
    Log::Warning("{}", Located(problem));
}

const char* JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a number";
    default:
        return "something else";
    }
}

bool LoadContext::Expect(const nlohmann::json& value, JsonKind kind, const char* description) {
    bool matches = false;
    switch (kind) {
    case JsonKind::Boolean:
        matches = value.is_boolean();
        break;
    case JsonKind::Integer:
        // True for signed and unsigned integers alike, but not for 1.0, which the library holds as
        // a floating-point number.
        matches = value.is_number_integer();
        break;
    case JsonKind::Number:
        matches = value.is_number();
        break;
    case JsonKind::String:
        matches = value.is_string();
        break;
    case JsonKind::Array:
        matches = value.is_array();
        break;
    case JsonKind::Object:
        matches = value.is_object();
        break;
    }
    if (!matches) Error(std::string("expected ") + description + ", got " + JsonKindName(value));
    return matches;
}

Object* LoadContext::ResolveObject(const nlohmann::json& value) {
    // Exactly one key is allowed, so an object with both "ref" and "asset", or with an extra key,
    // is refused. This check also guarantees that the key read below exists, which operator[] on a
    // const JSON value requires.
    if (!value.is_object() || value.size() != 1 || !(value.contains("ref") || value.contains("asset"))) {
        Error(std::string("expected {\"ref\": id} or {\"asset\": \"path\"}, got ") + JsonKindName(value));
        return nullptr;
    }
    if (value.contains("ref")) {
        const auto& id = value["ref"];
        if (!id.is_number_integer()) {
            Error(std::string("a ref must be an integer id, got ") + JsonKindName(id));
            return nullptr;
        }
        // Finds only ids already entered in _ids, so a file's objects and components must be
        // entered before the references to them are read.
        auto it = _ids.find(id.get<int64_t>());
        if (it == _ids.end()) {
            Error("dangling reference: no object or component with id " + std::to_string(id.get<int64_t>()) +
                  " in this file");
            return nullptr;
        }
        return it->second;
    }
    const auto& path = value["asset"];
    if (!path.is_string()) {
        Error(std::string("an asset path must be a string, got ") + JsonKindName(path));
        return nullptr;
    }
    std::string problem;
    Object* asset = Resources::LoadObject(path.get<std::string>(), &problem);
    if (!asset) Error("asset '" + QuotedText::Of(path.get<std::string>()) + "': " + problem);
    return asset;
}

// The old length is taken before the part is appended and so marks where this part begins. Indices
// attach directly and names with a dot, except at the start: "points", then "points[2]", then
// "points[2].x".
FieldScope::FieldScope(LoadContext& context, const std::string& part, bool index)
    : _context(context), _previousLength(context.fieldPath.size()) {
    if (index)
        context.fieldPath += "[" + part + "]";
    else
        context.fieldPath += (context.fieldPath.empty() ? "" : ".") + part;
}

} // namespace Engine
