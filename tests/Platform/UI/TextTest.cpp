// Text layout on the real font: wrapping, alignment, new lines, a missing font.
#include <algorithm>
#include <cmath>

#include "Platform/Content/ContentPaths.h"
#include "Platform/Storage/TempFolder.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/FontCache.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UIDrawList.h"
#include "UIScene.h"

using namespace Engine;

namespace {

class TextTest : public Testing::UIScene {
protected:
    // Sets a fixed size of 40 so that the widths and tolerances in the tests hold. The text and
    // the other fields may be changed afterwards; the next Layout call uses them.
    Ref<Text> Label(const std::string& content, Rect rect) {
        Ref<Text> text = Element("Label", rect)->AddComponent<Text>();
        text->text = content;
        text->fontSize = 40;
        return text;
    }
    static Rect Bounds(const std::vector<TextGlyph>& glyphs) {
        // Starts inside out so that the first glyph replaces both corners. An empty list returns
        // that inverted rectangle, so callers need at least one glyph.
        Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
        for (const TextGlyph& glyph : glyphs) {
            low = Vec2::Min(low, glyph.rect.Min());
            high = Vec2::Max(high, glyph.rect.Max());
        }
        return Rect::MinMax(low, high);
    }
};

TEST_F(TextTest, TheBundledFontBakesAnAtlasWithTheLatinGlyphs) {
    const Font* font = FontCache::Of(*world).Find("Fonts/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->AtlasWidth(), 0);
    // The atlas holds one byte per pixel.
    EXPECT_EQ(font->AtlasPixels().size(), static_cast<size_t>(font->AtlasWidth() * font->AtlasHeight()));
    EXPECT_NE(font->Find(U'A'), nullptr);
    EXPECT_NE(font->Find(U'é'), nullptr);
    EXPECT_EQ(font->Find(U'€'), nullptr) << "outside the baked ranges";
    EXPECT_GT(font->Ascent(), 0);
    // Measured from the baseline with up as positive, so the descent is negative.
    EXPECT_LT(font->Descent(), 0);
}

TEST_F(TextTest, AnAtlasHasTheFewestRowsAPowerOfTwoThatHoldItsGlyphsAndTheEmptyRowUnderThem) {
    // Rows below would be held empty by the font, the renderer and the driver alike; the empty row under the
    // lowest glyph is what smooth sampling at its edge reads, and a power of two keeps coordinates exact.
    for (const char* path : {"Fonts/DejaVuSans.ttf", "Fonts/CherryBomb-Regular.otf"}) {
        SCOPED_TRACE(path);
        const Font* font = FontCache::Of(*world).Find(path);
        ASSERT_NE(font, nullptr);
        const int height = font->AtlasHeight();
        // The uv values are fractions of the atlas height, so the largest YMax marks the bottom of
        // the lowest glyph. Codepoints that the font lacks return null and are skipped.
        float lowest = 0;
        for (char32_t c = 32; c < 256; ++c)
            if (const FontGlyph* glyph = font->Find(c)) lowest = std::max(lowest, glyph->uv.YMax());
        // Turns the fraction back into rows and adds the empty one. With a height of 256 and a
        // lowest edge of 0.75 that is 192 + 1 = 193 rows.
        const long rowsHeld = std::lround(lowest * static_cast<float>(height)) + 1;
        EXPECT_LE(rowsHeld, height);
        // If the rows fitted in half the height, the next smaller power of two would have done.
        // With 193 rows, 128 is too few and 256 is right.
        EXPECT_GT(rowsHeld, height / 2);
        // A power of two has a single bit set, so clearing its lowest set bit leaves zero: 256 &
        // 255 is 0, while 192 & 191 is 128.
        EXPECT_EQ(height & (height - 1), 0) << height;
        const std::vector<unsigned char>& pixels = font->AtlasPixels();
        // Rows count from zero, so the last of 193 held rows is row 192, the one directly under
        // the lowest glyph.
        const auto emptyRow = pixels.begin() + (rowsHeld - 1) * font->AtlasWidth();
        EXPECT_TRUE(
            std::all_of(emptyRow, emptyRow + font->AtlasWidth(), [](unsigned char p) { return p == 0; }));
    }
}

TEST_F(TextTest, LongTextWrapsAtSpacesWithinTheBoxAndNewLinesBreak) {
    Ref<Text> text = Label("the quick brown fox jumps over the lazy dog", {0, 0, 300, 600});
    const std::vector<TextGlyph>& glyphs = text->Layout();
    EXPECT_GE(text->LineCount(), 3);
    // Half a unit of slack over the box width of 300 allows for rounding and glyph edges.
    EXPECT_LE(Bounds(glyphs).XMax(), 300.5f);
    // Words stay whole: every line starts with the first letter of a word.
    for (int line = 1; line < text->LineCount(); ++line) {
        auto first =
            std::find_if(glyphs.begin(), glyphs.end(), [&](const TextGlyph& g) { return g.line == line; });
        ASSERT_NE(first, glyphs.end());
        // The set holds the first letters of the nine words, with the repeated 't' given once. A
        // space at the start of a line would fail as well.
        EXPECT_TRUE(std::string("qbfjotld").find(static_cast<char>(first->codepoint)) != std::string::npos)
            << "line " << line << " starts with '" << static_cast<char>(first->codepoint) << "'";
    }

    // Without wrapping the text stays on one line and runs past the right edge of the box; it is
    // not cut off.
    text->wrap = false;
    text->Layout();
    EXPECT_EQ(text->LineCount(), 1);
    EXPECT_GT(Bounds(text->Layout()).XMax(), 300);

    // The empty line between the two line breaks counts too: "one", "two", "" and "four" make 4.
    text->text = "one\ntwo\n\nfour";
    text->Layout();
    EXPECT_EQ(text->LineCount(), 4);
}

TEST_F(TextTest, AWordWiderThanTheBoxBreaksBetweenLetters) {
    // Sixteen letters without a space leave no place to wrap, so lines have to break inside the
    // word to stay within 100 units.
    Ref<Text> text = Label("WWWWWWWWWWWWWWWW", {0, 0, 100, 600});
    text->Layout();
    EXPECT_GT(text->LineCount(), 3);
    EXPECT_LE(Bounds(text->Layout()).XMax(), 100.5f);
}

TEST_F(TextTest, AlignmentPlacesTheLinesInTheBox) {
    Ref<Text> text = Label("LEVEL 1", {0, 0, 600, 200});
    struct Case {
        TextAnchor anchor;
        float expectX; // -1 left edge, 0 centre, 1 right edge
        float expectY; // -1 bottom, 0 middle, 1 top
    };
    // Between them the cases cover each horizontal and each vertical position, with y growing
    // upwards: the top of the box is 200 and the bottom 0.
    const Case cases[] = {{TextAnchor::UpperLeft, -1, 1},   {TextAnchor::MiddleCenter, 0, 0},
                          {TextAnchor::LowerRight, 1, -1},  {TextAnchor::UpperRight, 1, 1},
                          {TextAnchor::LowerCenter, 0, -1}, {TextAnchor::MiddleLeft, -1, 0}};
    const float ascent = 40 * 0.8f; // roughly; checked with a generous tolerance below
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text->alignment = c.anchor;
        // The same label is laid out again for each anchor, so a layout kept from the previous
        // case would show up as a failure.
        const Rect bounds = Bounds(text->Layout());
        if (c.expectX < 0) {
            // The bounds are those of the glyph shapes, which start a little inside the line,
            // hence the slack of 6 units.
            EXPECT_NEAR(bounds.XMin(), 0, 6);
        }
        if (c.expectX == 0) {
            EXPECT_NEAR(bounds.Center().x, 300, 3);
        }
        if (c.expectX > 0) {
            EXPECT_NEAR(bounds.XMax(), 600, 6);
        }
        if (c.expectY > 0) {
            // The tolerance is 32 * 0.4 = 12.8 units, since capitals and digits do not reach the
            // full ascent or descent of the line.
            EXPECT_NEAR(bounds.YMax(), 200, ascent * 0.4f);
        }
        if (c.expectY == 0) {
            EXPECT_NEAR(bounds.Center().y, 100, 8);
        }
        if (c.expectY < 0) {
            EXPECT_NEAR(bounds.YMin(), 0, ascent * 0.4f);
        }
    }
}

TEST_F(TextTest, TheDrawListGetsOneAtlasQuadPerVisibleGlyphInPixels) {
    // Gives a scale of 540 / 1080 = 0.5, so that positions in pixels and in canvas units cannot be
    // mixed up unnoticed.
    world->GetInput().screenSize = {540, 960};
    Ref<Text> text = Label("A B", {100, 100, 400, 100});
    text->color = Color::Red();
    UIDrawList list;
    list.Build(*canvas);
    ASSERT_EQ(list.Size(), 2u) << "the space has no quad";
    const std::vector<TextGlyph>& glyphs = text->Layout();
    EXPECT_EQ(list.Quads()[0].font, text->LoadedFont());
    EXPECT_EQ(list.Quads()[0].color, Color::Red());
    // Glyph rectangles are relative to the label's box. The label's corner at 100 is added first
    // and the sum is scaled: a glyph at x = 10 lands on pixel (100 + 10) * 0.5 = 55.
    EXPECT_EQ(list.Quads()[0].Bounds(),
              (Rect{(100 + glyphs[0].rect.x) * 0.5f, (100 + glyphs[0].rect.y) * 0.5f,
                    glyphs[0].rect.width * 0.5f, glyphs[0].rect.height * 0.5f}));
}

TEST_F(TextTest, InvalidUtf8ShowsAsAQuestionMarkAndNeverReadsPastTheEnd) {
    // The literals are split because a hex escape takes in every hex digit after it: "\xFFb" would
    // swallow the letter b.
    Ref<Text> text = Label(std::string("a\xC3") + "\xFF" + "b\xE2\x82", {0, 0, 600, 100});
    const std::vector<TextGlyph>& glyphs = text->Layout();
    std::u32string shown;
    for (const TextGlyph& glyph : glyphs)
        shown += glyph.codepoint;
    // C3 expects a continuation byte, gets FF and becomes one mark; FF is then read on its own and
    // becomes the second. E2 82 lacks its third byte at the end of the text and gives a single
    // mark.
    EXPECT_EQ(shown, U"a??b?");
}

TEST_F(TextTest, AMissingFontIsReportedOnceByFileAndTheLabelShowsNothing) {
    Ref<Text> text = Label("LEVEL 1", {0, 0, 600, 100});
    text->font = "Fonts/Missing.ttf";
    EXPECT_TRUE(text->Layout().empty());
    UIDrawList list;
    list.Build(*canvas);
    // With the layout above, the missing font has now been asked for repeatedly, yet the error
    // count must stay at 1.
    list.Build(*canvas);
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Fonts/Missing.ttf"));

    // A path that leaves the assets folder is refused for its form, with another message than a
    // missing file.
    text->font = "../outside.ttf";
    EXPECT_TRUE(text->Layout().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a font path is a name under the assets folder"));
}

TEST_F(TextTest, ALabelStartsReadingItsFontWhenItJoinsTheWorld) {
    FontCache& cache = FontCache::Of(*world);
    Ref<Text> text = Label("LEVEL 1", {0, 0, 600, 100});
    // Adding the component is enough to start the read; no layout or frame has run yet.
    EXPECT_TRUE(cache.IsLoading(Font::DefaultPath));
    // Layout needs the font, so it finishes the pending read and does not return an empty label in
    // the meantime.
    EXPECT_FALSE(text->Layout().empty());
    EXPECT_FALSE(cache.IsLoading(Font::DefaultPath));
    EXPECT_EQ(cache.Find(Font::DefaultPath), text->LoadedFont());
    // Asking ahead for a font that the cache already holds must not start another read.
    cache.Prefetch(Font::DefaultPath);
    EXPECT_FALSE(cache.IsLoading(Font::DefaultPath)) << "loaded already";
}

TEST_F(TextTest, AFontReadAheadFailsAsOneReadAtItsLayout) {
    FontCache& cache = FontCache::Of(*world);
    cache.Prefetch("Fonts/Missing.ttf");
    cache.Prefetch("../outside.ttf");
    EXPECT_TRUE(cache.IsLoading("Fonts/Missing.ttf"));
    // The path is checked before a read is started, so nothing is pending for it.
    EXPECT_FALSE(cache.IsLoading("../outside.ttf")) << "never read";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "reported where it is used";
    EXPECT_EQ(cache.Find("Fonts/Missing.ttf"), nullptr);
    EXPECT_EQ(cache.Find("../outside.ttf"), nullptr);
    // Each failure is logged by the Find that needed the font, one for each of the two paths.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Fonts/Missing.ttf': no such file"))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a font path is a name under the assets folder"));
}

// A font that has almost none of ASCII would draw every label as empty boxes: the default font stands in,
// and the file is named once.
TEST_F(TextTest, AFontWithoutMostOfAsciiGivesWayToTheDefaultFont) {
    Testing::TempFolder assets;
    // The subfolder has to exist first, since copy_file does not create missing folders.
    std::filesystem::create_directories(assets / "Fonts");
    // The default font must be in this assets folder as well, or there would be nothing to stand
    // in.
    std::filesystem::copy_file(ContentPaths::AssetsRoot() / Font::DefaultPath, assets / Font::DefaultPath);
    std::filesystem::copy_file(VELMORA_TEST_DATA "/Fonts/DigitsOnly.ttf", assets / "Fonts/DigitsOnly.ttf");
    // Must come before the first Label, because a label starts reading its font as soon as it is
    // added.
    UseAssets(assets.Path());
    Ref<Text> digits = Label("Level 12", {0, 0, 600, 100});
    digits->font = "Fonts/DigitsOnly.ttf";
    Ref<Text> standard = Label("Level 12", {0, 0, 600, 100});
    // Both labels have the same text, box and size, so equal rectangles and equal uv values mean
    // that the same font drew them.
    const std::vector<TextGlyph> shown = digits->Layout(), expected = standard->Layout();
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].rect, expected[i].rect) << "glyph " << i;
        EXPECT_EQ(shown[i].uv, expected[i].uv) << "glyph " << i;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "DigitsOnly.ttf' has glyphs for only 10 of the 94"))
        << ::testing::PrintToString(log.Messages(LogLevel::Warning));
}

TEST_F(TextTest, AFileThatIsNotAFontIsRefused) {
    std::string problem;
    // An existing file of plain source text: it can be opened, so the refusal has to come from its
    // content.
    EXPECT_EQ(Font::Load(VELMORA_TEST_DATA "/UIScene.h", &problem), nullptr);
    EXPECT_EQ(problem, "not a TrueType font");
    EXPECT_EQ(Font::Load(VELMORA_TEST_DATA "/Nowhere.ttf", &problem), nullptr);
    EXPECT_EQ(problem, "no such file");
}

// An sfnt header and a table directory naming only `tags` (no tables behind them).
std::string SfntWithTables(std::initializer_list<const char*> tags) {
    // The length is given because the bytes contain zeros, which would otherwise end the string
    // early.
    std::string bytes("\0\1\0\0", 4);
    bytes += static_cast<char>(0);
    // The table count is a big-endian 16-bit number. Its high byte is written as 0 above, so this
    // helper is good for up to 255 tags.
    bytes += static_cast<char>(tags.size());
    // Fills the rest of the 12-byte header, the search fields, with zeros.
    bytes.append(6, '\0');
    // Each directory entry takes 16 bytes: the 4-letter tag, then a zero checksum, offset and
    // length. Three tags give 12 + 3 * 16 = 60 bytes.
    for (const char* tag : tags)
        bytes += std::string(tag) + std::string(12, '\0');
    return bytes;
}

// The bytes are a std::string because some cases contain zeros; problem holds just the beginning
// of the expected message.
struct NotAFontCase {
    const char* name;
    std::string bytes;
    const char* problem;
};

class NotAnOutlineFont : public ::testing::TestWithParam<NotAFontCase> {};

TEST_P(NotAnOutlineFont, IsRefusedForWhatItIs) {
    Testing::TempFolder folder;
    // Each case is saved under the same .ttf name, so the format has to be recognised from the
    // bytes.
    Testing::WriteBytes(folder / "font.ttf", GetParam().bytes);
    std::string problem;
    EXPECT_EQ(Font::Load(folder / "font.ttf", &problem), nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and lets the message go on after it.
    EXPECT_EQ(problem.rfind(GetParam().problem, 0), 0u) << problem;
}

// The two table lists name bitmap tables but no outline table, which is what sets them apart from
// a usable font. The Pcf and Woff cases pass their length because they contain zeros.
INSTANTIATE_TEST_SUITE_P(
    Files, NotAnOutlineFont,
    ::testing::Values(NotAFontCase{"Bdf", "STARTFONT 2.1\nFONT -misc-fixed\n", "a BDF bitmap font"},
                      NotAFontCase{"Pcf", std::string("\1fcp\0\0\0\0\0\0\0\0", 12), "a PCF bitmap font"},
                      NotAFontCase{"BitmapOnlyTrueType", SfntWithTables({"EBDT", "EBLC", "cmap", "head"}),
                                   "a bitmap-only TrueType font"},
                      NotAFontCase{"ColourBitmapTrueType", SfntWithTables({"CBDT", "CBLC", "cmap"}),
                                   "a bitmap-only TrueType font"},
                      NotAFontCase{"Woff", std::string("wOFF\0\1\0\0", 8), "a compressed WOFF web font"},
                      NotAFontCase{"Text", "just some words, long enough", "not a TrueType font"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
