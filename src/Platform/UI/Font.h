#pragma once
// A TrueType font baked once into a glyph atlas (stb_truetype's packer): printable ASCII and Latin-1 at a
// fixed pixel height; text of any size scales the baked metrics, so one atlas serves every size.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Math/Rect.h"

struct stbtt_fontinfo;

namespace Engine {

struct FontGlyph {
    // Offsets from the pen on the baseline to the glyph's box, in baked pixels, y up.
    float left = 0, right = 0, top = 0, bottom = 0;
    float advance = 0;
    // The glyph's box in the atlas, in texture coordinates (v down).
    Rect uv;
};

class Font {
public:
    static constexpr float BakedPixelHeight = 64;
    // The font a label uses unless it names another, and the one that stands in for a font that cannot
    // draw most of ASCII.
    static constexpr const char* DefaultPath = "Fonts/DejaVuSans.ttf";
    // Printable ASCII without the space.
    static constexpr int PrintableAscii = 94;

    // nullptr with `problem` filled when the file cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string* problem);
    ~Font();

    // nullptr for a code point that is not baked.
    const FontGlyph* Find(char32_t codepoint) const;
    // The glyph, or '?' for one that is not baked.
    const FontGlyph& GlyphOrFallback(char32_t codepoint) const;
    // Extra advance between two code points (negative brings them closer), in baked pixels.
    float Kerning(char32_t left, char32_t right) const;
    // Above and below the baseline (descent is negative) and the gap between lines, in baked pixels.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineGap() const { return _lineGap; }
    // How many of the printable ASCII characters the file has a glyph for (the rest bake as empty boxes).
    int PrintableAsciiCovered() const { return _asciiCovered; }

    // One byte of coverage per pixel, rows from the top.
    const std::vector<unsigned char>& AtlasPixels() const { return _atlas; }
    int AtlasWidth() const { return _atlasWidth; }
    int AtlasHeight() const { return _atlasHeight; }
    const std::filesystem::path& File() const { return _file; }
    // Takes a newly loaded font's glyphs and atlas (its file saved while the game runs), so every user draws
    // the new one; the generation tells them their layouts and atlas copies are out of date.
    void Replace(Font&& fresh);
    uint64_t Generation() const { return _generation; }

private:
    Font() = default;
    static int GlyphIndex(char32_t codepoint);

    std::filesystem::path _file;
    std::string _fontData; // stb_truetype reads it for kerning while the font lives
    std::unique_ptr<stbtt_fontinfo> _info;
    float _scale = 1, _ascent = 0, _descent = 0, _lineGap = 0;
    std::vector<FontGlyph> _glyphs;
    std::vector<unsigned char> _atlas;
    int _atlasWidth = 0, _atlasHeight = 0;
    int _asciiCovered = 0;
    uint64_t _generation = 0;
};

} // namespace Engine
