/*
 * Turns UTF-8 text into positioned glyph rectangles. Run decodes the bytes into code points,
 * BreakLines cuts them into index ranges, and Place measures each range and puts its glyphs
 * relative to the box's bottom-left corner, y up. The steps share _codepoints and _lines, so they
 * must run in that order. Font metrics are multiplied by _scale, so widths compare directly with
 * the box.
 */
#include "Platform/UI/TextLayout.h"

#include "Platform/UI/Font.h"

namespace Engine {
namespace {

// One code point from `text` at `at`, which moves past it; malformed sequences give U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    // The number of continuation bytes that follow the lead. 0xC0 and 0xC1 could only start
    // overlong forms, and leads above 0xF4 lie beyond U+10FFFF, so both count as malformed.
    const int extra0 = lead >= 0xC2 && lead <= 0xDF   ? 1
                       : lead >= 0xE0 && lead <= 0xEF ? 2
                       : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                      : -1;
    int extra = extra0;
    if (extra < 0) return 0xFFFD;
    // Keeps only the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
    // extra bytes.
    char32_t codepoint = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so decoding resumes on it and a valid character
        // after a cut-off sequence survives.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
        codepoint = (codepoint << 6) | (byte(at++) & 0x3F);
    }
    return codepoint;
}

struct Line {
    size_t begin, end; // code point indices, end exclusive
};

// Serves a single Run: the code points and lines are not cleared between calls, and the font and
// settings are held by reference, so they must outlive it.
class Layouter {
public:
    Layouter(const Font& font, const TextSettings& settings, Vec2 box)
        : _font(font), _settings(settings), _box(box), _scale(settings.fontSize / Font::BakedPixelHeight) {}

    int Run(std::string_view text, std::vector<TextGlyph>& glyphs) {
        glyphs.clear();
        for (size_t at = 0; at < text.size();)
            _codepoints.push_back(DecodeUtf8(text, at));
        BreakLines();
        Place(glyphs);
        return static_cast<int>(_lines.size());
    }

private:
    // Includes kerning against the previous code point, so callers use the bare glyph advance for
    // the first one on a line.
    float Advance(size_t index) const {
        const char32_t c = _codepoints[index];
        float advance = _font.GlyphOrFallback(c).advance;
        if (index > 0 && _codepoints[index - 1] != U'\n') advance += _font.Kerning(_codepoints[index - 1], c);
        return advance * _scale;
    }

    // Width of [begin, end) without its trailing spaces.
    float Width(size_t begin, size_t end) const {
        // Trailing spaces are left out so that they do not shift centred or right-aligned lines.
        while (end > begin && _codepoints[end - 1] == U' ')
            --end;
        float width = 0;
        for (size_t i = begin; i < end; ++i)
            width += i == begin ? _font.GlyphOrFallback(_codepoints[i]).advance * _scale : Advance(i);
        return width;
    }

    void BreakLines() {
        if (_codepoints.empty()) return;
        size_t begin = 0;
        float width = 0;
        size_t lastSpace = SIZE_MAX;
        for (size_t i = 0; i < _codepoints.size(); ++i) {
            const char32_t c = _codepoints[i];
            if (c == U'\n') {
                _lines.push_back({begin, i});
                begin = i + 1, width = 0, lastSpace = SIZE_MAX;
                continue;
            }
            const float advance = i == begin ? _font.GlyphOrFallback(c).advance * _scale : Advance(i);
            // A space does not start a new line, and i > begin leaves at least one code point on
            // each wrapped line, even in a box of zero width.
            if (_settings.wrap && c != U' ' && i > begin && width + advance > _box.x) {
                // The line ends before the last space, and that space is dropped. With 10 units
                // per character and a box of 40, "ab cd" overflows at d: the line is [0, 2), begin
                // becomes 3 and the new width is 20.
                if (lastSpace != SIZE_MAX) {
                    _lines.push_back({begin, lastSpace});
                    begin = lastSpace + 1;
                } else {
                    _lines.push_back({begin, i});
                    begin = i;
                }
                lastSpace = SIZE_MAX;
                width =
                    Width(begin, i) + (i == begin ? _font.GlyphOrFallback(c).advance * _scale : Advance(i));
                continue;
            }
            if (c == U' ') lastSpace = i;
            width += advance;
        }
        // The last line is added even when empty, so "a" followed by a newline counts as two
        // lines.
        _lines.push_back({begin, _codepoints.size()});
    }

    void Place(std::vector<TextGlyph>& glyphs) const {
        const float ascent = _font.Ascent() * _scale, descent = _font.Descent() * _scale;
        const float lineHeight =
            (_font.Ascent() - _font.Descent() + _font.LineGap()) * _scale * _settings.lineSpacing;
        // Descent is negative below the baseline. Ascent 30, descent -10, line height 50 and three
        // lines give 40 + 100 = 140; centred in a box 200 high, the top is at 170, leaving 30
        // above and below.
        const float blockHeight = ascent - descent + lineHeight * static_cast<float>(_lines.size() - 1);
        const int anchor = static_cast<int>(_settings.alignment);
        // Relies on the numeric order of TextAnchor: MiddleRight is 5, which gives row 1 and
        // column 2.
        const int row = anchor / 3, column = anchor % 3;
        const float top = row == 0 ? _box.y : row == 1 ? (_box.y + blockHeight) * 0.5f : blockHeight;
        for (size_t l = 0; l < _lines.size(); ++l) {
            const Line& line = _lines[l];
            const float width = Width(line.begin, line.end);
            float pen = column == 0 ? 0 : column == 1 ? (_box.x - width) * 0.5f : _box.x - width;
            const float baseline = top - ascent - lineHeight * static_cast<float>(l);
            for (size_t i = line.begin; i < line.end; ++i) {
                const char32_t c = _codepoints[i];
                // Kerning is skipped at the line start, as in Width; if the two differed, aligned
                // lines would be off.
                if (i > line.begin) pen += _font.Kerning(_codepoints[i - 1], c) * _scale;
                const FontGlyph& glyph = _font.GlyphOrFallback(c);
                // Spaces and glyphs without width give no rectangle, but still move the pen.
                if (c != U' ' && glyph.right > glyph.left) {
                    TextGlyph placed;
                    placed.rect = {pen + glyph.left * _scale, baseline + glyph.bottom * _scale,
                                   (glyph.right - glyph.left) * _scale, (glyph.top - glyph.bottom) * _scale};
                    placed.uv = glyph.uv;
                    placed.codepoint = _font.Find(c) ? c : U'?';
                    placed.line = static_cast<int>(l);
                    glyphs.push_back(placed);
                }
                pen += glyph.advance * _scale;
            }
        }
    }

    const Font& _font;
    const TextSettings& _settings;
    Vec2 _box;
    float _scale;
    std::vector<char32_t> _codepoints;
    std::vector<Line> _lines;
};

} // namespace

int TextLayout::Build(const Font& font, std::string_view text, const TextSettings& settings, Vec2 boxSize,
                      std::vector<TextGlyph>& glyphs) {
    return Layouter(font, settings, boxSize).Run(text, glyphs);
}

} // namespace Engine
