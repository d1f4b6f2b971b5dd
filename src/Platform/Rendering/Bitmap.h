#pragma once
// Pixels in memory, rows from the bottom up (GL's order), 1 (alpha) or 4 (RGBA) bytes per pixel.
#include <cstdint>
#include <vector>

#include "Platform/Math/Color.h"

namespace Engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, int c = 4)
        : width(w), height(h), channels(c), pixels(static_cast<size_t>(w * h * c)) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    // x from the left, y from the bottom; a one-channel image reads as white with that alpha.
    Color At(int x, int y) const {
        const uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * channels)];
        if (channels == 1) return {1, 1, 1, p[0] / 255.0f};
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    void Fill(Color color);
    void FlipRows();
};

} // namespace Engine
