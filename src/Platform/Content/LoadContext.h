#pragma once
// What a content read needs while it fills fields: where it is (for messages), the objects of the file by id,
// and the data assets by path. Problems are collected, not thrown, so one pass reports all of them.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Object;

// The kinds of JSON value a content read expects; a number accepts an integer too.
enum class JsonKind { Boolean, Integer, Number, String, Array, Object };

class LoadContext {
public:
    explicit LoadContext(std::string file) : _file(std::move(file)) {}

    // Problems listed in full; past them only a count is kept, so a file of a million small mistakes costs
    // a count, not a million messages.
    static constexpr std::size_t MaxListedErrors = 100;

    const std::string& File() const { return _file; }
    std::string objectPath; // "Root/Child (Type)" of what is being read
    std::string fieldPath;  // "speeds[2].value"

    void Error(const std::string& problem);
    // Logged at once, with the same location as an error, but the content still loads: for things that are
    // legal to load and will misbehave when they run.
    void Warning(const std::string& problem) const;
    // The listed problems, then one line counting those left out.
    std::vector<std::string> Errors() const;
    bool Failed() const { return !_errors.empty(); }

    void RegisterId(int64_t id, Object* object) { _ids[id] = object; }
    bool HasId(int64_t id) const { return _ids.count(id) != 0; }
    // {"ref": id} within this file or {"asset": "path"}; nullptr (with an error) when it cannot be resolved.
    Object* ResolveObject(const nlohmann::json& value);

    // Expected JSON kind check with a clear message: "expected a number, got a string".
    bool Expect(const nlohmann::json& value, JsonKind kind, const char* description);

private:
    std::string Located(const std::string& problem) const;

    std::string _file;
    std::vector<std::string> _errors;
    std::size_t _unlisted = 0;
    std::unordered_map<int64_t, Object*> _ids;
};

// Scopes a field name onto the context's field path for the duration of a read.
class FieldScope {
public:
    FieldScope(LoadContext& context, const std::string& part, bool index = false);
    ~FieldScope() { _context.fieldPath.resize(_previousLength); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    LoadContext& _context;
    size_t _previousLength;
};

const char* JsonKindName(const nlohmann::json& value);

} // namespace Engine
