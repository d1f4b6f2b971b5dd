#pragma once
// Sets one value of a JSON file by editing the file's text where that value is written, so its layout and every
// other value stay byte for byte: what a person laid out by hand keeps its looks, and a version-control diff
// shows the one line that changed. A value that is not there yet is added to the nearest object that is, in the
// style of that object's other members. The result is parsed again and must equal the old document with just
// that value changed, or nothing is returned but an error.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class JsonSpliceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonSplicer {
public:
    // The text with `pointer` set to `value`; throws JsonSpliceError when the text is not JSON, when the
    // pointer goes through something that is not an object or array, or names an array element past the end.
    static std::string Set(std::string_view text, const nlohmann::json::json_pointer& pointer,
                           const nlohmann::json& value);
    // The value as it is written: numbers that came from single-precision fields in their shortest form
    // ("0.3", not "0.30000001192092896"); what Set writes and checks against.
    static nlohmann::json Tidied(const nlohmann::json& value);

private:
    struct Span {
        size_t begin = 0;
        size_t end = 0;
    };
    static Span ValueAt(std::string_view text, size_t at);
    static size_t SkipSpace(std::string_view text, size_t at);
    static size_t StringEnd(std::string_view text, size_t at);
    // The member's value or the element; npos when the object has no such key.
    static size_t ChildAt(std::string_view text, Span container, const std::string& token);
    static std::string Written(std::string_view text, Span span, const nlohmann::json& value);
    static std::string Inserted(std::string_view text, Span object, const std::string& key,
                                const nlohmann::json& value);
};

} // namespace Engine
