#pragma once
// Reading back what the current GL context drew: for screenshots and for tests that check pixels.
#include <filesystem>
#include <string>

#include "Platform/Rendering/Bitmap.h"

namespace Engine {

class Screenshot {
public:
    // The RGBA pixels of the bound framebuffer, rows bottom-up.
    static Bitmap Read(int width, int height);
    // Reads the framebuffer and writes it to a PNG file without alpha (the frame is opaque, as Read makes it);
    // false with `error` naming the file on failure.
    static bool Save(const std::filesystem::path& file, int width, int height, std::string* error);
};

} // namespace Engine
