/*
 * Copies the bound framebuffer into an opaque four-channel bitmap and can pass that straight on to
 * the PNG writer.
 */
#include "Platform/Rendering/Screenshot.h"

#include <GLES3/gl3.h>

#include "Platform/Rendering/ImageFile.h"

namespace Engine {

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
    return ImageFile::WritePng(file, Read(width, height), error);
}

} // namespace Engine
