#pragma once
// Pixels in memory, rows from the bottom up (GL's order), 1 (alpha) or 4 (RGBA) bytes per pixel.
#include <cstddef>
#include <cstdint>

#include "Platform/Math/Color.h"

namespace Engine {

// A bitmap's bytes: zeroed when made, or taken over from a decoder that allocated them, so that a decoded
// image is never copied (a large one would briefly need twice its size). Copies are deep.
class PixelBuffer {
public:
    using Release = void (*)(void*);

    PixelBuffer() = default;
    explicit PixelBuffer(size_t size);
    // Owns `bytes` from now on and gives them back with `release`.
    PixelBuffer(uint8_t* bytes, size_t size, Release release);
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer();

    uint8_t* data() { return _bytes; }
    const uint8_t* data() const { return _bytes; }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    uint8_t* begin() { return _bytes; }
    uint8_t* end() { return _bytes + _size; }
    const uint8_t* begin() const { return _bytes; }
    const uint8_t* end() const { return _bytes + _size; }
    uint8_t& operator[](size_t i) { return _bytes[i]; }
    const uint8_t& operator[](size_t i) const { return _bytes[i]; }

private:
    void Free();

    uint8_t* _bytes = nullptr;
    size_t _size = 0;
    Release _release = nullptr;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;
    PixelBuffer pixels;

    Bitmap() = default;
    Bitmap(int w, int h, int c = 4)
        : width(w), height(h), channels(c), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) *
                                                   static_cast<size_t>(c)) {}
    // Takes over `pixels` (w × h × c bytes), given back with `release`.
    Bitmap(int w, int h, int c, uint8_t* adopted, PixelBuffer::Release release)
        : width(w), height(h), channels(c),
          pixels(adopted, static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(c), release) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    // x from the left, y from the bottom; a one-channel image reads as white with that alpha, a two-channel
    // one as grey and alpha, a three-channel one as opaque.
    Color At(int x, int y) const {
        const uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * channels)];
        switch (channels) {
        case 1: return {1, 1, 1, p[0] / 255.0f};
        case 2: return {p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f, p[1] / 255.0f};
        case 3: return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        default: return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        }
    }
    void Fill(Color color);
    void FlipRows();
};

} // namespace Engine
