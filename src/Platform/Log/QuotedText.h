#pragma once
// Outside values (names, keys, paths, file contents) quoted in an error are cut to a readable length, so a
// hostile value cannot turn one message into megabytes: the head and the tail stay, the middle is counted.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

class QuotedText {
public:
    QuotedText() = delete;

    // Values up to this many bytes are quoted whole.
    static constexpr std::size_t MaxBytes = 200;

    // `value` itself when short enough; else its first and last bytes (cut at UTF-8 character boundaries)
    // around "[... N bytes left out ...]".
    static std::string Of(std::string_view value);
};

} // namespace Engine
