/*
 * Stores packed glyph atlases as binary files, each holding a header, the raw glyph array, the
 * coverage bytes and a closing checksum. Font::Load asks KeyOf for a key and tries Read; when that
 * returns false it packs the glyphs itself and passes them to Write. Both depend on one
 * process-wide folder, so SetFolder has to run before the first font loads.
 */
#include "Platform/UI/FontAtlasCache.h"

#include <cstring>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Crc32.h"
#include "Platform/Storage/FileSystem.h"

namespace Engine {
namespace {

// Eight characters with no terminating zero, so they are copied and compared by size.
constexpr char Magic[8] = {'V', 'L', 'M', 'A', 'T', 'L', 'S', '2'};
// Matches the largest square Pack tries; if Pack went higher, Read would refuse those atlases at
// every start.
constexpr int LargestSide = 4096;

// Copied to and from the file as raw memory, so a change to its fields, or to FontGlyph, needs a
// new Magic or new bake settings.
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t glyphCount;
    int32_t width, height;
};

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

} // namespace

void FontAtlasCache::SetFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

uint64_t FontAtlasCache::KeyOf(std::string_view fontData, std::string_view settings) {
    // The library's string hash runs several times faster than a CRC over a font of most of a megabyte; a
    // key that differs between builds only costs one more bake.
    return std::hash<std::string_view>{}(fontData) * 31 + Crc32::Of(settings);
}

uint64_t FontAtlasCache::ChecksumOf(std::string_view bytes) {
    // The same hash for the same reason: a CRC over a megabyte of atlas cost the start-up two milliseconds.
    return std::hash<std::string_view>{}(bytes);
}

// The key is padded to 16 hex digits: 0x2a gives 000000000000002a.atlas.
std::filesystem::path FontAtlasCache::FileFor(uint64_t key) {
    if (Folder().empty()) return {};
    return Folder() / fmt::format("{:016x}.atlas", key);
}

// Writes to `out` only after every check has passed, because Pack, which gets the same object
// next, takes a width of 0 to mean that nothing fitted.
bool FontAtlasCache::Read(uint64_t key, size_t glyphCount, BakedAtlas& out) {
#ifdef __EMSCRIPTEN__
    (void)key, (void)glyphCount, (void)out;
    return false;
#else
    if (Folder().empty()) return false;
    std::string bytes;
    const size_t largest =
        sizeof(Header) + glyphCount * sizeof(FontGlyph) + size_t{LargestSide} * LargestSide + sizeof(uint64_t);
    if (!FileSystem::Default().ReadFile(FileFor(key), bytes, largest)) return false;
    Header header{};
    // Keeps both the header copy and the checksum offset below inside the buffer.
    if (bytes.size() < sizeof header + sizeof(uint64_t)) return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, Magic, sizeof Magic) != 0 || header.key != key ||
        header.glyphCount != glyphCount || header.width <= 0 || header.height <= 0 ||
        header.width > LargestSide || header.height > LargestSide)
        return false;
    const size_t glyphBytes = glyphCount * sizeof(FontGlyph);
    const size_t pixelCount = static_cast<size_t>(header.width) * static_cast<size_t>(header.height);
    // An exact match, so the copies below stay in range: a 512 x 256 atlas must bring 131072 pixel
    // bytes.
    if (bytes.size() != sizeof header + glyphBytes + pixelCount + sizeof(uint64_t)) return false;
    uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + bytes.size() - sizeof checksum, sizeof checksum);
    if (checksum != ChecksumOf(std::string_view(bytes).substr(0, bytes.size() - sizeof checksum))) return false;
    out.width = header.width;
    out.height = header.height;
    out.glyphs.resize(glyphCount);
    std::memcpy(out.glyphs.data(), bytes.data() + sizeof header, glyphBytes);
    out.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(sizeof header + glyphBytes),
                      bytes.end() - static_cast<std::ptrdiff_t>(sizeof checksum));
    return true;
#endif
}

void FontAtlasCache::Write(uint64_t key, const BakedAtlas& atlas) {
#ifdef __EMSCRIPTEN__
    (void)key, (void)atlas;
#else
    if (Folder().empty()) return;
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.key = key;
    header.glyphCount = static_cast<uint32_t>(atlas.glyphs.size());
    header.width = atlas.width;
    header.height = atlas.height;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(atlas.glyphs.data()), atlas.glyphs.size() * sizeof(FontGlyph));
    bytes.append(reinterpret_cast<const char*>(atlas.pixels.data()), atlas.pixels.size());
    // Taken before it is appended, so it covers the same bytes that Read hashes.
    const uint64_t checksum = ChecksumOf(bytes);
    bytes.append(reinterpret_cast<const char*>(&checksum), sizeof checksum);
    const std::filesystem::path file = FileFor(key);
    std::error_code error;
    // An existing folder sets no error, which is why the code tests `error` and not the result.
    std::filesystem::create_directories(file.parent_path(), error);
    // A cache that cannot be written costs the next start the same packing again, nothing more.
    if (!error) WriteFileAtomically(file, bytes);
#endif
}

} // namespace Engine
