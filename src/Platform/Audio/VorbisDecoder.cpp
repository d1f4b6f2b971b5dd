#include "Platform/Audio/VorbisDecoder.h"

#include "Platform/Audio/WavDecoder.h"

#include <climits>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

// The C headers the decoder includes come first, so that the allocation macros below reach its code alone.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

namespace {

// Far above what a real stream's setup needs.
constexpr size_t MaxDecoderBlock = 32 * 1024 * 1024;

// The decoder trusts lengths read from the file and some of its failure paths mishandle memory: they forget
// blocks, and they free list entries that were never filled. So every block it takes while a file is decoded
// is zeroed and tracked, only tracked blocks are freed, what is left when the decode ends is freed, and one
// block may not be larger than the file could justify (lengths wrapped negative ask for gigabytes). Main
// thread only, like all decoding.
std::unordered_set<void*>& Tracked() {
    static std::unordered_set<void*> blocks;
    return blocks;
}
size_t& BlockLimit() {
    static size_t limit = 0;
    return limit;
}

void* TrackedMalloc(size_t size) {
    if (size > BlockLimit()) return nullptr;
    void* block = calloc(1, size == 0 ? 1 : size);
    if (block) Tracked().insert(block);
    return block;
}

void TrackedFree(void* block) {
    if (block && Tracked().erase(block) > 0) free(block);
}

void* TrackedRealloc(void* block, size_t size) {
    if (size > BlockLimit() || (block && Tracked().count(block) == 0)) return nullptr;
    void* moved = realloc(block, size);
    if (moved) {
        Tracked().erase(block);
        Tracked().insert(moved);
    }
    return moved;
}

void FreeForgottenBlocks() {
    for (void* block : Tracked())
        free(block);
    Tracked().clear();
}

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The comment header as the decoder reads it: the stream's second packet, its segments gathered across
// pages (a packet that spans pages has page headers between its bytes in the file); cut short where the
// file ends.
std::vector<uint8_t> CommentPacket(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> packet;
    int packetIndex = 0;
    size_t page = 0;
    while (page + 27 <= bytes.size() && std::memcmp(bytes.data() + page, "OggS", 4) == 0) {
        const size_t segments = bytes[page + 26];
        size_t data = page + 27 + segments;
        if (data > bytes.size()) break;
        for (size_t segment = 0; segment < segments; ++segment) {
            const size_t length = bytes[page + 27 + segment];
            if (data + length > bytes.size()) {
                // The file ends inside the packet; the decoder reads on regardless, so what is here counts.
                if (packetIndex == 1) packet.insert(packet.end(), bytes.begin() + data, bytes.end());
                return packet;
            }
            if (packetIndex == 1) packet.insert(packet.end(), bytes.begin() + data, bytes.begin() + data + length);
            data += length;
            if (length < 255 && packetIndex++ == 1) return packet; // a short segment ends its packet
        }
        page = data;
    }
    return {};
}

// The comment header's lengths are trusted by the decoder: it allocates a list of `count` entries and, if
// that fails, frees the entries of a list it never made; it copies each comment byte by byte whatever its
// length says. So a count or a length that the comment packet cannot hold is refused before decoding.
bool CommentLengthsFit(std::span<const uint8_t> bytes) {
    static constexpr uint8_t marker[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    const std::vector<uint8_t> packet = CommentPacket(bytes);
    if (packet.size() < sizeof(marker) || !std::equal(std::begin(marker), std::end(marker), packet.begin()))
        return true; // the decoder will refuse the stream itself
    size_t at = sizeof(marker);
    const size_t size = packet.size();
    auto readLength = [&](uint32_t& length) {
        if (at + 4 > size) return false;
        length = Le32(packet.data() + at);
        at += 4;
        return true;
    };
    uint32_t length = 0;
    if (!readLength(length) || length > size - at) return false;
    at += length;
    uint32_t count = 0;
    if (!readLength(count) || count > (size - at) / 4) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!readLength(length) || length > size - at) return false;
        at += length;
    }
    return true;
}

// The decoder only turns floor() into int (the codebook setup), which is undefined for the infinities and
// NaNs that a damaged codebook (zero dimensions) makes: within the int range floor is floor.
double FloorWithinInt(double value) {
    if (std::isnan(value)) return -1;
    return std::clamp(std::floor(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
}

// Where each stream of a chained file begins: a page that starts a stream right after a page that ended one.
// The decoder reads one stream; a chained file (streams one after another, as stream recorders and some
// editors write) is decoded stream by stream.
std::vector<size_t> ChainedStreamStarts(std::span<const uint8_t> bytes) {
    constexpr uint8_t BeginsStream = 2, EndsStream = 4;
    std::vector<size_t> starts{0};
    bool previousEnded = false;
    for (size_t at = 0; at + 27 <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0;) {
        const uint8_t flags = bytes[at + 5];
        const size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += bytes[at + 27 + i];
        if (at != 0 && (flags & BeginsStream) && previousEnded) starts.push_back(at);
        previousEnded = (flags & EndsStream) != 0;
        at += 27 + segments + body;
    }
    return starts;
}

} // namespace

// The decoder's own source is third-party C compiled as C++; its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// libstb ships the decoder's untracked build too; our copy takes names of its own so neither replaces the
// other.
#define stb_vorbis_close velmora_stb_vorbis_close
#define stb_vorbis_decode_filename velmora_stb_vorbis_decode_filename
#define stb_vorbis_decode_frame_pushdata velmora_stb_vorbis_decode_frame_pushdata
#define stb_vorbis_decode_memory velmora_stb_vorbis_decode_memory
#define stb_vorbis_flush_pushdata velmora_stb_vorbis_flush_pushdata
#define stb_vorbis_get_comment velmora_stb_vorbis_get_comment
#define stb_vorbis_get_error velmora_stb_vorbis_get_error
#define stb_vorbis_get_file_offset velmora_stb_vorbis_get_file_offset
#define stb_vorbis_get_frame_float velmora_stb_vorbis_get_frame_float
#define stb_vorbis_get_frame_short velmora_stb_vorbis_get_frame_short
#define stb_vorbis_get_frame_short_interleaved velmora_stb_vorbis_get_frame_short_interleaved
#define stb_vorbis_get_info velmora_stb_vorbis_get_info
#define stb_vorbis_get_sample_offset velmora_stb_vorbis_get_sample_offset
#define stb_vorbis_get_samples_float velmora_stb_vorbis_get_samples_float
#define stb_vorbis_get_samples_float_interleaved velmora_stb_vorbis_get_samples_float_interleaved
#define stb_vorbis_get_samples_short velmora_stb_vorbis_get_samples_short
#define stb_vorbis_get_samples_short_interleaved velmora_stb_vorbis_get_samples_short_interleaved
#define stb_vorbis_open_file velmora_stb_vorbis_open_file
#define stb_vorbis_open_file_section velmora_stb_vorbis_open_file_section
#define stb_vorbis_open_filename velmora_stb_vorbis_open_filename
#define stb_vorbis_open_memory velmora_stb_vorbis_open_memory
#define stb_vorbis_open_pushdata velmora_stb_vorbis_open_pushdata
#define stb_vorbis_seek velmora_stb_vorbis_seek
#define stb_vorbis_seek_frame velmora_stb_vorbis_seek_frame
#define stb_vorbis_seek_start velmora_stb_vorbis_seek_start
#define stb_vorbis_stream_length_in_samples velmora_stb_vorbis_stream_length_in_samples
#define stb_vorbis_stream_length_in_seconds velmora_stb_vorbis_stream_length_in_seconds
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define floor(x) FloorWithinInt(x)
#define malloc(size) TrackedMalloc(size)
#define free(block) TrackedFree(block)
#define realloc(block, size) TrackedRealloc(block, size)
#include <stb/stb_vorbis.h>
#undef floor
#undef malloc
#undef free
#undef realloc
#pragma GCC diagnostic pop

namespace Engine {

bool VorbisDecoder::Recognises(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::optional<PcmData> VorbisDecoder::Decode(std::span<const uint8_t> bytes, std::string* problem) {
    auto fail = [&](std::string what) -> std::optional<PcmData> {
        if (problem) *problem = std::move(what);
        return std::nullopt;
    };
    if (!Recognises(bytes)) return fail("not an Ogg file (no OggS header)");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("too large to decode");
    const std::vector<size_t> starts = ChainedStreamStarts(bytes);
    std::optional<PcmData> whole;
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        std::optional<PcmData> part = DecodeStream(bytes.subspan(starts[i], end - starts[i]), problem);
        if (!part) {
            if (problem && starts.size() > 1)
                *problem = fmt::format("stream {} of {} chained: {}", i + 1, starts.size(), *problem);
            return std::nullopt;
        }
        if (!whole) {
            whole = std::move(part);
            continue;
        }
        if (part->channels != whole->channels || part->sampleRate != whole->sampleRate)
            return fail(fmt::format("stream {} of {} chained changes from {} channels at {} Hz to {} at {} Hz",
                                    i + 1, starts.size(), whole->channels, whole->sampleRate, part->channels,
                                    part->sampleRate));
        if (static_cast<int64_t>((whole->samples.size() + part->samples.size()) /
                                 static_cast<size_t>(whole->channels)) > MaxFrames)
            return fail("the chained streams are together longer than a clip may be");
        whole->samples.insert(whole->samples.end(), part->samples.begin(), part->samples.end());
    }
    return whole;
}

std::optional<PcmData> VorbisDecoder::DecodeStream(std::span<const uint8_t> bytes, std::string* problem) {
    auto fail = [&](std::string what) -> std::optional<PcmData> {
        if (problem) *problem = std::move(what);
        return std::nullopt;
    };
    if (!CommentLengthsFit(bytes)) return fail("damaged: a comment length runs past the end of the file");
    BlockLimit() = std::max<size_t>(MaxDecoderBlock, 2 * bytes.size() + 64);
    struct ForgottenBlocks {
        ~ForgottenBlocks() { FreeForgottenBlocks(); }
    } forgotten; // declared first, so it runs after the decoder is closed
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis) return fail(fmt::format("not a readable Ogg Vorbis stream (decoder error {})", error));
    struct Closer {
        stb_vorbis* v;
        ~Closer() { stb_vorbis_close(v); }
    } closer{vorbis};

    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels != 1 && info.channels != 2)
        return fail(fmt::format("{} channels (only mono and stereo are played)", info.channels));
    if (info.sample_rate == 0 || info.sample_rate > static_cast<unsigned>(WavDecoder::MaxSampleRate))
        return fail(fmt::format("sample rate {} Hz is out of range", info.sample_rate));
    const int64_t frames = stb_vorbis_stream_length_in_samples(vorbis);
    if (frames <= 0) return fail("truncated: the stream holds no samples");
    if (frames > MaxFrames) return fail(fmt::format("{} sample frames is longer than a clip may be", frames));

    PcmData pcm;
    pcm.channels = info.channels;
    pcm.sampleRate = static_cast<int>(info.sample_rate);
    const size_t total = static_cast<size_t>(frames * info.channels);
    pcm.samples.reserve(total);
    // Floats, turned into samples here: the decoder's own conversion overflows a signed int on the wild
    // values a damaged stream decodes to. Rounded to nearest and clamped as it does.
    float block[4096];
    const int blockFrames = static_cast<int>(std::size(block)) / info.channels;
    while (pcm.samples.size() < total) {
        const int wanted = static_cast<int>(
            std::min<size_t>(static_cast<size_t>(blockFrames), (total - pcm.samples.size()) / info.channels));
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, block,
                                                                 wanted * info.channels);
        if (got <= 0) break;
        for (int i = 0; i < got * info.channels; ++i) {
            const float scaled = block[i] * 32768.0f;
            const float clamped = std::isnan(scaled) ? 0.0f : std::clamp(scaled, -32768.0f, 32767.0f);
            pcm.samples.push_back(static_cast<int16_t>(std::nearbyint(clamped)));
        }
    }
    if (pcm.samples.empty()) return fail("truncated: no audio could be decoded");
    return pcm;
}

} // namespace Engine
