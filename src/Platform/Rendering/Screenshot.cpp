#include "Platform/Rendering/Screenshot.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "Platform/Rendering/ImageFile.h"

#ifndef __EMSCRIPTEN__
#include <png.h>

#include "Platform/Storage/AtomicFile.h"
#endif

namespace Engine {
namespace {

// Nothing drawn with alpha below 1 should make the file see-through.
void MakeOpaque(uint8_t* pixels, size_t bytes) {
    for (size_t i = 3; i < bytes; i += 4)
        pixels[i] = 255;
}

#ifndef __EMSCRIPTEN__
// Rows read back and encoded a band at a time: the whole picture is never held, raw or filtered, beside the
// encoder's own tables (a few megabytes on a phone-sized frame).
constexpr int BandRows = 32;

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void Flush(png_structp) {}

// The encoded file, or false. libpng reports a failure by jumping back to its setjmp: only trivially
// destroyed locals live between there and the encoding calls.
bool EncodeFramebuffer(int width, int height, std::string& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> band(rowBytes * BandRows);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, AppendBytes, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // PNG rows run top-down, the framebuffer's bottom-up: bands from the top, each written last row first.
    for (int top = height; top > 0; top -= BandRows) {
        const int rows = std::min(BandRows, top);
        glReadPixels(0, top - rows, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        MakeOpaque(band.data(), rowBytes * static_cast<size_t>(rows));
        for (int row = rows - 1; row >= 0; --row)
            png_write_row(png, band.data() + rowBytes * static_cast<size_t>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
#endif

} // namespace

Bitmap Screenshot::Read(int width, int height) {
    Bitmap image(width, height, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    MakeOpaque(image.pixels.data(), image.pixels.size());
    return image;
}

bool Screenshot::Save(const std::filesystem::path& file, int width, int height, std::string* error) {
#ifdef __EMSCRIPTEN__
    // The page has no PNG library of its own beside the image codecs: the whole frame goes through them.
    return ImageFile::WritePng(file, Read(width, height), error);
#else
    auto fail = [&](const char* reason) {
        if (error) *error = "Bitmap file " + file.string() + ": " + reason;
        return false;
    };
    if (width <= 0 || height <= 0) return fail("nothing to write");
    std::string bytes;
    if (!EncodeFramebuffer(width, height, bytes)) return fail("cannot be encoded");
    if (!WriteFileAtomically(file, bytes)) return fail("cannot be written");
    return true;
#endif
}

} // namespace Engine
