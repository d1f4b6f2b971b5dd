#pragma once
// 64-bit FNV-1a: the identity hash of content and of scene state (not a checksum: files end with CRC-32).
// Cheap, byte-order independent as fed here, and the same in every build.
#include <cstdint>
#include <string_view>

#include "Platform/Math/BitCast.h"

namespace Engine {

class Fnv1aHash {
public:
    void Add(std::string_view bytes) {
        for (unsigned char byte : bytes) {
            _value ^= byte;
            _value *= 0x100000001B3ull;
        }
    }
    void AddU64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            _value ^= (value >> (8 * i)) & 0xFFu;
            _value *= 0x100000001B3ull;
        }
    }
    void AddF32(float value) { AddU64(BitCast<std::uint32_t>(value)); }
    std::uint64_t Value() const { return _value; }

private:
    std::uint64_t _value = 0xCBF29CE484222325ull;
};

} // namespace Engine
