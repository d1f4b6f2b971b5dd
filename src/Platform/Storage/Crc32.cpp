/*
 * Computes the checksum one byte at a time with a table built at compile time.
 */
#include "Platform/Storage/Crc32.h"

#include <array>

namespace Engine {
namespace {

// Each entry holds the result of eight single-bit steps for one byte value, which Add then applies
// in one lookup.
constexpr std::array<std::uint32_t, 256> Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[byte] = value;
    }
    return table;
}

} // namespace

void Crc32::Add(std::string_view bytes) {
    static constexpr std::array<std::uint32_t, 256> table = Table();
    // The state carries over between calls, so adding "a" then "b" equals adding "ab".
    for (unsigned char byte : bytes)
        _state = table[(_state ^ byte) & 0xFFu] ^ (_state >> 8);
}

std::uint32_t Crc32::Of(std::string_view bytes) {
    Crc32 crc;
    crc.Add(bytes);
    return crc.Value();
}

} // namespace Engine
