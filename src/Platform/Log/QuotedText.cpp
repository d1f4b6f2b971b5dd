/*
 * Shortens long text for messages without splitting a UTF-8 character.
 */
#include "Platform/Log/QuotedText.h"

namespace Engine {
namespace {

constexpr std::size_t HeadBytes = 120;
constexpr std::size_t TailBytes = 60;

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

// With 1000 ASCII bytes the head ends at 120 and the tail begins at 940, so 820 are reported left
// out.
std::string QuotedText::Of(std::string_view value) {
    if (value.size() <= MaxBytes) return std::string(value);
    std::size_t headEnd = HeadBytes;
    // A continuation byte here means the cut splits a character, so step back to its first byte.
    while (headEnd > 0 && IsContinuationByte(value[headEnd]))
        --headEnd;
    std::size_t tailBegin = value.size() - TailBytes;
    while (tailBegin < value.size() && IsContinuationByte(value[tailBegin]))
        ++tailBegin;
    return std::string(value.substr(0, headEnd)) + "[... " + std::to_string(tailBegin - headEnd) +
           " bytes left out ...]" + std::string(value.substr(tailBegin));
}

} // namespace Engine
