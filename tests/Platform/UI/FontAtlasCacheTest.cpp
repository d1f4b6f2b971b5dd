// A font's baked atlas is kept and read back whole, and a damaged kept file is never believed.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Content/ContentPaths.h"
#include "Platform/Storage/TempFolder.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/FontAtlasCache.h"

namespace Engine {
namespace {

using Testing::ReadBytes;
using Testing::TempFolder;

class FontAtlasCacheTest : public testing::Test {
protected:
    // The folder is static state of the cache, so each test points it at its own temporary folder
    // before loading anything.
    FontAtlasCacheTest() { FontAtlasCache::SetFolder(folder.Path()); }
    // Runs before the folder member is destroyed, so the cache does not keep pointing at it after
    // the test.
    ~FontAtlasCacheTest() override { FontAtlasCache::SetFolder({}); }

    // The problem is reported with EXPECT because ASSERT cannot be used in a function that returns
    // a value; a failed load hands null to the caller.
    static std::unique_ptr<Font> Load() {
        std::string problem;
        std::unique_ptr<Font> font = Font::Load(ContentPaths::AssetsRoot() / "Fonts/DejaVuSans.ttf", &problem);
        EXPECT_TRUE(font) << problem;
        return font;
    }
    // The one kept file.
    std::filesystem::path Kept() const {
        // Stays empty when the folder holds no file, which callers use as the sign that nothing
        // was kept.
        std::filesystem::path found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            found = entry.path();
        return found;
    }
    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    static void ExpectSameBake(const Font& a, const Font& b) {
        EXPECT_EQ(a.AtlasWidth(), b.AtlasWidth());
        EXPECT_EQ(a.AtlasHeight(), b.AtlasHeight());
        EXPECT_TRUE(a.AtlasPixels() == b.AtlasPixels());
        // Samples the space, ASCII and accented letters. Find's result is dereferenced unchecked,
        // so each character here must be in the baked ranges.
        for (char32_t c : {U' ', U'A', U'g', U'~', U'\u00e9', U'\u00ff'}) {
            const FontGlyph &x = *a.Find(c), &y = *b.Find(c);
            EXPECT_EQ(x.advance, y.advance);
            EXPECT_EQ(x.top, y.top);
            EXPECT_EQ(x.uv.x, y.uv.x);
            EXPECT_EQ(x.uv.width, y.uv.width);
        }
    }

    TempFolder folder;
};

TEST_F(FontAtlasCacheTest, ALoadReadsTheKeptAtlas) {
    const std::unique_ptr<Font> baked = Load();
    const std::filesystem::path file = Kept();
    ASSERT_FALSE(file.empty());
    // Mark one pixel of the kept file (with a checksum to match): the next load shows the mark.
    std::string bytes = ReadBytes(file);
    // The file ends with the pixels and then an 8-byte checksum. In a file of 1000 bytes the
    // checksum starts at 992 and the last pixel is byte 991.
    const size_t trailer = sizeof(uint64_t), pixel = bytes.size() - trailer - 1;
    bytes[pixel] = static_cast<char>(bytes[pixel] ^ 0x5a);
    // The checksum covers everything before itself, so it must be computed after the pixel is
    // changed; with the old one the file would be refused and baked again.
    const uint64_t checksum = FontAtlasCache::ChecksumOf(std::string_view(bytes).substr(0, bytes.size() - trailer));
    bytes.replace(bytes.size() - trailer, trailer, reinterpret_cast<const char*>(&checksum), trailer);
    Write(file, bytes);
    const std::unique_ptr<Font> read = Load();
    // A fresh bake would give the original pixel back, so the difference proves that the file was
    // read.
    EXPECT_NE(read->AtlasPixels().back(), baked->AtlasPixels().back());
    EXPECT_EQ(read->Find(U'A')->advance, baked->Find(U'A')->advance);
}

TEST_F(FontAtlasCacheTest, WithoutAFolderNothingIsKept) {
    // Undoes the fixture's setting; the temporary folder still exists, so Kept can look into it.
    FontAtlasCache::SetFolder({});
    Load();
    EXPECT_TRUE(Kept().empty());
}

// One way to spoil the kept file: apply edits its bytes in place, and name becomes part of the
// test's name.
struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
};

class DamagedAtlasFile : public FontAtlasCacheTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedAtlasFile, IsBakedAgainAndWrittenOver) {
    const std::unique_ptr<Font> baked = Load();
    const std::filesystem::path file = Kept();
    const std::string good = ReadBytes(file);
    std::string bytes = good;
    GetParam().apply(bytes);
    Write(file, bytes);
    const std::unique_ptr<Font> again = Load();
    ExpectSameBake(*baked, *again);
    // Comparing whole files works because baking the same font again gives the same bytes.
    EXPECT_EQ(ReadBytes(file), good);
}

// None of these edits renews the checksum, unlike the marked pixel above. The flipped pixel and
// the changed key keep the file's length, so a check of the size alone would miss them.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedAtlasFile,
    testing::Values(Damage{"Empty", [](std::string& b) { b.clear(); }},
                    Damage{"CutShort", [](std::string& b) { b.resize(b.size() / 2); }},
                    Damage{"OneByteLonger", [](std::string& b) { b.push_back('x'); }},
                    Damage{"APixelFlipped", [](std::string& b) { b[b.size() - 100] ^= 1; }},
                    Damage{"AnotherKey", [](std::string& b) { b[8] ^= 1; }},
                    Damage{"HugeSides", [](std::string& b) { b.replace(20, 8, std::string(8, '\x7f')); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Engine
