/*
 * Gives bitmaps their pixel storage and the operations that walk it. A buffer carries the function
 * that gives its bytes back, so memory from calloc and memory adopted from elsewhere are released
 * the same way. Moves hand the pointer and that function over together and leave the source empty.
 * Fill and FlipRows change the bytes in place.
 */
#include "Platform/Rendering/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace Engine {

// A size of zero still allocates one byte, so that a null result can only mean failure.
PixelBuffer::PixelBuffer(size_t size) : _size(size), _release(std::free) {
    _bytes = static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
    if (!_bytes) throw std::bad_alloc();
}

PixelBuffer::PixelBuffer(uint8_t* bytes, size_t size, Release release)
    : _bytes(bytes), _size(bytes ? size : 0), _release(release) {}

// The copy gets its own calloc block, freed by std::free whatever releases the source.
PixelBuffer::PixelBuffer(const PixelBuffer& other) : PixelBuffer(other._size) {
    if (_size) std::memcpy(_bytes, other._bytes, _size);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    // The copy is complete before the old bytes go, so a failed allocation leaves this buffer
    // unchanged.
    if (this != &other) *this = PixelBuffer(other);
    return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : _bytes(std::exchange(other._bytes, nullptr)), _size(std::exchange(other._size, 0)),
      _release(std::exchange(other._release, nullptr)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        Free();
        _bytes = std::exchange(other._bytes, nullptr);
        _size = std::exchange(other._size, 0);
        _release = std::exchange(other._release, nullptr);
    }
    return *this;
}

PixelBuffer::~PixelBuffer() {
    Free();
}

void PixelBuffer::Free() {
    if (_bytes && _release) _release(_bytes);
    _bytes = nullptr;
    _size = 0;
}

void Bitmap::Fill(Color color) {
    // Clamps, then rounds to nearest: 0.5 gives 127.5, stored as 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const uint8_t rgba[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = channels == 1 ? rgba[3] : rgba[i % 4];
}

void Bitmap::FlipRows() {
    const size_t row = static_cast<size_t>(width * channels);
    std::vector<uint8_t> swap(row);
    // With an odd height the middle row stays put.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = &pixels[static_cast<size_t>(y) * row];
        uint8_t* bottom = &pixels[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
}

} // namespace Engine
