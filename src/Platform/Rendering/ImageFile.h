#pragma once
// Bitmap files: PNG, JPEG, TGA, BMP in (stb_image), PNG out (stb_image_write, written atomically).
#include <filesystem>
#include <string>

#include "Platform/Rendering/Bitmap.h"

namespace Engine {

class ImageFile {
public:
    // RGBA, rows bottom-up. On failure `image` is untouched and `error` names the file and the reason.
    static bool Read(const std::filesystem::path& file, Bitmap& image, std::string* error);
    static bool WritePng(const std::filesystem::path& file, const Bitmap& image, std::string* error);
};

} // namespace Engine
