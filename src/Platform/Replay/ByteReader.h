#pragma once
// Reads what ByteWriter writes from a byte view, never past its end: a read that does not fit (or an
// overlong count) marks the reader failed and yields zeros, so a parser checks Ok() once per record instead
// of after every field.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Math/BitCast.h"

namespace Engine {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : _bytes(bytes) {}

    std::uint8_t U8() { return static_cast<std::uint8_t>(Fixed(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Fixed(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Fixed(4)); }
    std::uint64_t U64() { return Fixed(8); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() { return BitCast<float>(U32()); }
    // A LEB128 count of at most ten bytes that fits in 64 bits.
    std::uint64_t Count() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t byte = U8();
            if (!_ok) return 0;
            if (shift == 63 && byte > 1) break;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        _ok = false;
        return 0;
    }
    std::string_view Bytes(std::size_t count) {
        if (!_ok || count > Remaining()) {
            _ok = false;
            return {};
        }
        const std::string_view bytes = _bytes.substr(_offset, count);
        _offset += count;
        return bytes;
    }

    bool Ok() const { return _ok; }
    std::size_t Offset() const { return _offset; }
    std::size_t Remaining() const { return _bytes.size() - _offset; }
    bool AtEnd() const { return _ok && _offset == _bytes.size(); }

private:
    std::uint64_t Fixed(int bytes) {
        if (!_ok || static_cast<std::size_t>(bytes) > Remaining()) {
            _ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(_bytes[_offset + i])) << (8 * i);
        _offset += static_cast<std::size_t>(bytes);
        return value;
    }

    std::string_view _bytes;
    std::size_t _offset = 0;
    bool _ok = true;
};

} // namespace Engine
