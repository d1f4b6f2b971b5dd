#include "Platform/UI/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <type_traits>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "Platform/Storage/FileSystem.h"
#include "Platform/UI/FontAtlasCache.h"

namespace Engine {
namespace {
// Printable ASCII, then the printable half of Latin-1.
constexpr int AsciiFirst = 32, AsciiCount = 95;
// Together the ranges give 95 + 96 = 191 glyphs; code points 127 to 159 fall between them and are
// not baked.
constexpr int LatinFirst = 160, LatinCount = 96;
constexpr size_t MaximumFontFile = 64u << 20;

bool StartsWith(std::string_view data, std::string_view prefix) {
    return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

// The tags of an sfnt file's table directory (TrueType and OpenType), empty when it has none.
std::vector<std::string> TableTags(std::string_view data) {
    std::vector<std::string> tags;
    if (data.size() < 12) return tags;
    const auto byte = [&](size_t at) { return static_cast<size_t>(static_cast<unsigned char>(data[at])); };
    // The table count is a big-endian 16-bit number at byte 4 of the header.
    const size_t count = byte(4) << 8 | byte(5);
    // The count comes from the file, so the loop also stops at the last whole 16-byte record: 44
    // bytes hold two (12 + 16 * 2 = 44), whatever the count claims.
    for (size_t i = 0; i < count && 12 + 16 * (i + 1) <= data.size(); ++i)
        tags.emplace_back(data.substr(12 + 16 * i, 4));
    return tags;
}

// What a file that stb_truetype refuses is instead, so the error names it: fonts of pixels alone cannot be
// scaled to every text size, and compressed web fonts are not read.
std::string NotAnOutlineFont(std::string_view data) {
    const std::string outlineOnly = "; only TrueType and OpenType fonts with glyph outlines are read";
    if (StartsWith(data, "STARTFONT")) return "a BDF bitmap font" + outlineOnly;
    // The literal is split because a hex escape takes every hex digit that follows; unsplit, it
    // would swallow the f and the c.
    if (StartsWith(data, "\x01" "fcp")) return "a PCF bitmap font" + outlineOnly;
    if (StartsWith(data, "MZ")) return "a Windows program or .fon bitmap font" + outlineOnly;
    if (StartsWith(data, "wOFF") || StartsWith(data, "wOF2")) return "a compressed WOFF web font" + outlineOnly;
    // The length is given because the tag begins with a zero byte: taken as a C string it would be
    // empty, and an empty prefix matches any file.
    const bool sfnt = StartsWith(data, std::string_view("\0\x01\0\0", 4)) || StartsWith(data, "true") ||
                      StartsWith(data, "OTTO");
    if (!sfnt) return "not a TrueType font";
    const std::vector<std::string> tags = TableTags(data);
    auto has = [&](std::string_view tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); };
    // Outline tables are looked for before bitmap ones, since a font may carry both. Here
    // stb_truetype has already refused the file, so having outlines means that they could not be
    // read.
    if (has("glyf") || has("CFF ") || has("CFF2")) return "a damaged TrueType font";
    if (has("EBDT") || has("CBDT") || has("sbix") || has("bdat"))
        return "a bitmap-only TrueType font (its glyphs are pixels, with no outlines)" + outlineOnly;
    return "a TrueType font without glyph outlines";
}

// What a kept atlas was baked with; change it with anything that changes the bake.
constexpr const char* BakeSettings =
    "64px, ASCII 32-126, Latin-1 160-255, oversampling 1, rows halved, format 1";
// Ties the height written in BakeSettings to the constant: changing one alone stops the build
// instead of reusing atlases of the old size.
static_assert(Font::BakedPixelHeight == 64);
// FontAtlasCache writes and reads glyphs as raw bytes, which only a trivially copyable type
// allows.
static_assert(std::is_trivially_copyable_v<FontGlyph>);

// Packs the glyphs into the narrowest square atlas they fit, then keeps the fewest of its rows, a power
// of two, that hold every glyph and the empty row the packer leaves under the lowest (which smooth sampling
// at its edge reads): a square one size too large for a font's glyphs would otherwise be half empty or more,
// in the font, in the renderer and in the driver. A power of two keeps the glyphs' texture coordinates
// exact, so text is drawn to the same pixels. Empty on success, else why not.
std::string Pack(const unsigned char* fontData, BakedAtlas& out) {
    std::vector<stbtt_packedchar> packed(AsciiCount + LatinCount);
    stbtt_pack_range ranges[2] = {};
    ranges[0] = {Font::BakedPixelHeight, AsciiFirst, nullptr, AsciiCount, packed.data(), 0, 0};
    ranges[1] = {Font::BakedPixelHeight, LatinFirst, nullptr, LatinCount, packed.data() + AsciiCount, 0, 0};
    for (int side = 512; side <= 4096; side *= 2) {
        out.pixels.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, out.pixels.data(), side, side, 0, 1, nullptr)) return "out of memory";
        const int done = stbtt_PackFontRanges(&context, fontData, 0, ranges, 2);
        stbtt_PackEnd(&context);
        if (done) {
            out.width = out.height = side;
            break;
        }
    }
    if (out.width == 0) return "the glyphs do not fit a 4096 x 4096 atlas";
    int rowsUsed = 1;
    for (const stbtt_packedchar& c : packed)
        rowsUsed = std::max(rowsUsed, c.y1 + 1);
    while (out.height / 2 >= rowsUsed)
        out.height /= 2;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    out.pixels.shrink_to_fit();

    const float width = static_cast<float>(out.width), height = static_cast<float>(out.height);
    out.glyphs.clear();
    out.glyphs.reserve(packed.size());
    for (const stbtt_packedchar& c : packed) {
        FontGlyph glyph;
        glyph.left = c.xoff;
        glyph.right = c.xoff2;
        glyph.top = -c.yoff;
        glyph.bottom = -c.yoff2;
        glyph.advance = c.xadvance;
        glyph.uv = {c.x0 / width, c.y0 / height, (c.x1 - c.x0) / width, (c.y1 - c.y0) / height};
        out.glyphs.push_back(glyph);
    }
    return {};
}
} // namespace

// Defined here because unique_ptr needs the complete stbtt_fontinfo to delete it, and the header
// only declares that type.
Font::~Font() = default;

void Font::Replace(Font&& fresh) {
    _file = std::move(fresh._file);
    _fontData = std::move(fresh._fontData);
    _info = std::move(fresh._info); // points into the font data, which moved with its buffer
    _scale = fresh._scale;
    _ascent = fresh._ascent;
    _descent = fresh._descent;
    _lineGap = fresh._lineGap;
    _glyphs = std::move(fresh._glyphs);
    _atlas = std::move(fresh._atlas);
    _atlasWidth = fresh._atlasWidth;
    _atlasHeight = fresh._atlasHeight;
    _asciiCovered = fresh._asciiCovered;
    ++_generation;
}

// 'A' (65) gives 33 and U+00E9 (233) gives 95 + 233 - 160 = 168. The 64-bit copy keeps large code
// points from turning negative.
int Font::GlyphIndex(char32_t codepoint) {
    const auto c = static_cast<int64_t>(codepoint);
    if (c >= AsciiFirst && c < AsciiFirst + AsciiCount) return static_cast<int>(c - AsciiFirst);
    if (c >= LatinFirst && c < LatinFirst + LatinCount) return static_cast<int>(AsciiCount + c - LatinFirst);
    return -1;
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string* problem) {
    auto fail = [&](std::string why) -> std::unique_ptr<Font> {
        if (problem) *problem = std::move(why);
        return nullptr;
    };
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return fail("no such file");
    if (size > MaximumFontFile) return fail("the file is larger than 64 MiB");
    std::unique_ptr<Font> font(new Font());
    font->_file = file;
    if (!FileSystem::Default().ReadFile(file, font->_fontData, MaximumFontFile))
        return fail("the file cannot be read");
    font->_info = std::make_unique<stbtt_fontinfo>();
    const auto* data = reinterpret_cast<const unsigned char*>(font->_fontData.data());
    // stb_truetype trusts its input: a file too short for an offset table is refused before it reads one.
    if (font->_fontData.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) < 0 ||
        !stbtt_InitFont(font->_info.get(), data, stbtt_GetFontOffsetForIndex(data, 0)))
        return fail(NotAnOutlineFont(font->_fontData));

    // Starts after the space, so a full font counts 94, which equals PrintableAscii. Glyph index 0
    // means the font lacks the character.
    for (int c = AsciiFirst + 1; c < AsciiFirst + AsciiCount; ++c)
        font->_asciiCovered += stbtt_FindGlyphIndex(font->_info.get(), c) != 0;
    // The scale makes ascent minus descent 64 pixels: with 1900 and -500 font units it is 64 /
    // 2400, giving about 50.7 and -13.3.
    font->_scale = stbtt_ScaleForPixelHeight(font->_info.get(), BakedPixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(font->_info.get(), &ascent, &descent, &lineGap);
    font->_ascent = ascent * font->_scale;
    font->_descent = descent * font->_scale;
    font->_lineGap = lineGap * font->_scale;

    const uint64_t key = FontAtlasCache::KeyOf(font->_fontData, BakeSettings);
    BakedAtlas baked;
    if (!FontAtlasCache::Read(key, AsciiCount + LatinCount, baked)) {
        if (std::string why = Pack(data, baked); !why.empty()) return fail(why);
        // Reached only after a successful bake, and before the vectors are moved out of `baked`
        // below.
        FontAtlasCache::Write(key, baked);
    }
    font->_glyphs = std::move(baked.glyphs);
    font->_atlas = std::move(baked.pixels);
    font->_atlasWidth = baked.width;
    font->_atlasHeight = baked.height;
    return font;
}

const FontGlyph* Font::Find(char32_t codepoint) const {
    const int index = GlyphIndex(codepoint);
    return index < 0 ? nullptr : &_glyphs[static_cast<size_t>(index)];
}

const FontGlyph& Font::GlyphOrFallback(char32_t codepoint) const {
    const FontGlyph* glyph = Find(codepoint);
    // '?' lies in the ASCII range and is always baked, so the second lookup cannot be null.
    return glyph ? *glyph : *Find(U'?');
}

// The font's kerning is in font units, hence the scale. Pairs with an unbaked character get 0,
// even though '?' may be drawn in its place.
float Font::Kerning(char32_t left, char32_t right) const {
    if (!Find(left) || !Find(right)) return 0;
    return stbtt_GetCodepointKernAdvance(_info.get(), static_cast<int>(left), static_cast<int>(right)) *
           _scale;
}

} // namespace Engine
