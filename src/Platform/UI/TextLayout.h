#pragma once
// Lays a string out in a box: UTF-8 decoded, kerned, wrapped at spaces (a word wider than the box breaks
// between letters), each line aligned, the block aligned vertically. Pure CPU work on the font's metrics; the
// result is one rectangle and one atlas rectangle per visible glyph.
#include <string_view>
#include <vector>

#include "Platform/Math/Rect.h"
#include "Platform/Math/Vec2.h"

namespace Engine {

class Font;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

struct TextSettings {
    // The font's pixel height at scale 1 (ascent to descent), in the box's units.
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
};

struct TextGlyph {
    // Relative to the box's bottom-left corner, y up.
    Rect rect;
    // In the font's atlas, v down.
    Rect uv;
    char32_t codepoint = 0;
    int line = 0;
};

class TextLayout {
public:
    // Replaces `glyphs` with the layout of `text` in a box of `boxSize`; returns the number of lines (0 for
    // an empty text). Bytes that are not valid UTF-8 show as '?'.
    static int Build(const Font& font, std::string_view text, const TextSettings& settings, Vec2 boxSize,
                     std::vector<TextGlyph>& glyphs);
};

} // namespace Engine
