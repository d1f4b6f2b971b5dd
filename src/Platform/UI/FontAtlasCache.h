#pragma once
// Baked glyph atlases kept in a folder the program names (the player: cache/fonts in its data folder), so
// that a font is packed once per machine rather than at every start. Without a folder nothing is kept, as in
// tests and tools. A file is named by a hash of the font's bytes and the baking settings, and is used only
// when it reads back whole and its checksum holds; anything else is baked again and written over. Never kept
// in the browser, whose data folder is synchronised storage.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "Platform/UI/Font.h"

namespace Engine {

struct BakedAtlas {
    std::vector<FontGlyph> glyphs;
    std::vector<unsigned char> pixels; // one byte of coverage per pixel, rows from the top
    int width = 0, height = 0;
};

class FontAtlasCache {
public:
    // `settings` tells apart bakes of the same font that differ (pixel height, glyph ranges, this format).
    static uint64_t KeyOf(std::string_view fontData, std::string_view settings);
    // The checksum a kept file ends with, over every byte before it.
    static uint64_t ChecksumOf(std::string_view bytes);
    // False when there is no usable file for `key` with `glyphCount` glyphs.
    static bool Read(uint64_t key, size_t glyphCount, BakedAtlas& out);
    static void Write(uint64_t key, const BakedAtlas& atlas);
    // Empty: keep nothing (the default).
    static void SetFolder(std::filesystem::path folder);
    // Empty without a folder.
    static std::filesystem::path FileFor(uint64_t key);
};

} // namespace Engine
