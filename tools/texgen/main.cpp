// texgen: paints the game's textures in code and writes them as PNG files under assets/Textures, so every
// picture the game samples comes from our own tool and stays a few kilobytes.
//   texgen [--out DIR]
// The output is the same on every run (fixed seeds, no clock), so a fresh generation can be compared with
// what is committed.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "Platform/Math/Color.h"
#include "Platform/Rendering/Bitmap.h"
#include "Platform/Rendering/ImageFile.h"

using namespace Engine;

namespace {

// A repeatable hash of a lattice point to [0, 1).
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0f;
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Value noise on a lattice that wraps every `period` cells along x and y, so the texture tiles.
float Noise(float x, float y, int periodX, int periodY, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
    auto at = [&](int i, int j) {
        return Hash(((i % periodX) + periodX) % periodX, ((j % periodY) + periodY) % periodY, seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

void Put(Bitmap& image, int x, int y, Color c) {
    uint8_t* p = &image.pixels[static_cast<size_t>((y * image.width + x) * 4)];
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::fmax(0.0f, std::fmin(1.0f, v)) * 255)); };
    p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = 255;
}

// Table boards running along v: four planks across, each with its own shade and grain, and a dark seam
// between them. Few rows, because the grain barely changes along a board; the material
// stretches them, which also keeps the file small.
Bitmap Wood() {
    constexpr int Width = 256, Height = 32, Planks = 4, PlankWidth = Width / Planks;
    const Color light{0.80f, 0.56f, 0.34f, 1}, dark{0.55f, 0.34f, 0.19f, 1}, seam{0.24f, 0.14f, 0.08f, 1};
    Bitmap image(Width, Height, 4);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int plank = x / PlankWidth, across = x % PlankWidth;
            const float v = static_cast<float>(y) / Height;
            // Rings: stripes across the board, bent by slow noise along it.
            const float bend = Noise(static_cast<float>(x) / 24.0f, v * 2, Width / 24 + 1, 2, 7 + plank) * 6;
            const float ring = std::sin((static_cast<float>(x) + bend) * 0.55f + static_cast<float>(plank) * 1.7f);
            const float fibre = Noise(static_cast<float>(x) / 2.0f, v * 4, Width / 2, 4, 11) - 0.5f;
            float grain = 0.5f + 0.35f * ring * ring * ring + 0.25f * fibre;
            grain = std::fmax(0.0f, std::fmin(1.0f, grain));
            const float shade = 0.88f + 0.24f * Hash(plank, 0, 3);
            Color c = Color::LerpUnclamped(dark, light, grain);
            c = {c.r * shade, c.g * shade, c.b * shade, 1};
            if (across == 0 || across == PlankWidth - 1) c = Color::LerpUnclamped(c, seam, 0.7f);
            Put(image, x, y, c);
        }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"texgen: writes the game's generated textures as PNG files"};
    std::filesystem::path out = "assets/Textures";
    app.add_option("--out", out, "The folder to write into");
    CLI11_PARSE(app, argc, argv);

    std::filesystem::create_directories(out);
    struct Entry {
        const char* name;
        Bitmap (*paint)();
    };
    for (const Entry& entry : {Entry{"Wood.png", Wood}}) {
        const std::filesystem::path file = out / entry.name;
        std::string error;
        if (!ImageFile::WritePng(file, entry.paint(), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("Wrote %s (%ju bytes)\n", file.string().c_str(), std::filesystem::file_size(file));
    }
    return 0;
}
