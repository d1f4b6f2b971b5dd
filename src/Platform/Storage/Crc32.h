#pragma once
// CRC-32 (IEEE, as zlib computes it): the checksum that every file format of ours ends with, so that a load
// tells a damaged or truncated file from a good one before it builds anything.
#include <cstdint>
#include <string_view>

namespace Engine {

class Crc32 {
public:
    // The checksum of `bytes` in one call.
    static std::uint32_t Of(std::string_view bytes);

    // Running form for files written piece by piece: Add the pieces in order, then read Value().
    void Add(std::string_view bytes);
    std::uint32_t Value() const { return _state ^ 0xFFFFFFFFu; }

private:
    std::uint32_t _state = 0xFFFFFFFFu;
};

} // namespace Engine
