#pragma once
// Appends little-endian numbers, LEB128 counts and short strings to a byte string: the writing half of the
// recording format. The string keeps its capacity between frames, so steady-state writes allocate nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Math/BitCast.h"

namespace Engine {

class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : _out(out) {}

    void U8(std::uint8_t value) { _out.push_back(static_cast<char>(value)); }
    void U16(std::uint16_t value) { Fixed(value, 2); }
    void U32(std::uint32_t value) { Fixed(value, 4); }
    void U64(std::uint64_t value) { Fixed(value, 8); }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    // The float's exact bits, so a replay reads back the very value (NaN payloads and -0 included).
    void F32(float value) { U32(BitCast<std::uint32_t>(value)); }
    void Count(std::uint64_t value) {
        while (value >= 0x80) {
            U8(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        U8(static_cast<std::uint8_t>(value));
    }
    void Bytes(std::string_view bytes) { _out.append(bytes); }

private:
    void Fixed(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            U8(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::string& _out;
};

} // namespace Engine
