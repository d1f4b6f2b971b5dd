#include "Platform/Rendering/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

void Bitmap::Fill(Color color) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const uint8_t rgba[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = channels == 1 ? rgba[3] : rgba[i % 4];
}

void Bitmap::FlipRows() {
    const size_t row = static_cast<size_t>(width * channels);
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = &pixels[static_cast<size_t>(y) * row];
        uint8_t* bottom = &pixels[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
}

} // namespace Engine
