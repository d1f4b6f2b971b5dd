#include "Platform/Rendering/Screenshot.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "Platform/Rendering/ImageFile.h"

namespace Engine {
namespace {

constexpr int BandRows = 32;

// The frame's colour without alpha, read back a band of rows at a time: the frame is opaque, and the last
// frame of a run then holds one three-byte copy of the picture (beside the encoder's) instead of a four-byte
// read-back copy as well.
Bitmap ReadOpaque(int width, int height) {
    Bitmap image(width, height, 3);
    std::vector<uint8_t> band(static_cast<size_t>(width) * BandRows * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int row = 0; row < height; row += BandRows) {
        const int rows = std::min(BandRows, height - row);
        glReadPixels(0, row, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        uint8_t* out = &image.pixels[static_cast<size_t>(row) * static_cast<size_t>(width) * 3];
        for (size_t pixel = 0; pixel < static_cast<size_t>(width) * static_cast<size_t>(rows); ++pixel)
            std::copy_n(&band[pixel * 4], 3, out + pixel * 3);
    }
    return image;
}

} // namespace

Bitmap Screenshot::Read(int width, int height) {
    Bitmap image(width, height, 4);
    // Rows are packed without padding, matching a bitmap row of width * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // Nothing drawn with alpha below 1 should make the file see-through.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

bool Screenshot::Save(const std::filesystem::path& file, int width, int height, std::string* error) {
    return ImageFile::WritePng(file, ReadOpaque(width, height), error);
}

} // namespace Engine
