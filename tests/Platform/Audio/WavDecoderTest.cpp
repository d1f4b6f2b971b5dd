// WAV files: what is read, and every kind of damage refused with what is wrong.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Audio/WavDecoder.h"
#include "Support/WaveAudioOutput.h"

using namespace Engine;
using Engine::Testing::MakeWav;

namespace {

// Builds small WAV files in memory, damages copies of a good one, and checks that the decoder
// returns the samples or refuses with a message that says what is wrong. The patch helpers write
// little-endian values at fixed offsets, so they fit only files with the plain 44-byte header.
// They check no bounds: the offset must leave room for the whole field.
void Patch16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
// The low half goes first, which keeps the whole value little-endian: 0x11223344 is stored as 44
// 33 22 11.
void Patch32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    Patch16(bytes, at, static_cast<uint16_t>(value));
    Patch16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// Offsets in the canonical 44-byte header.
constexpr size_t FormatTag = 20, Channels = 22, Rate = 24, BlockAlign = 32, Bits = 34, DataSize = 40;

TEST(WavDecoderTest, ReadsSixteenAndEightBitPcm) {
    // Both ends of the 16-bit range are included. Six samples on two channels make three frames.
    const std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768, 256};
    std::string problem;
    auto pcm = WavDecoder::Decode(MakeWav(samples, 2, 44100), &problem);
    ASSERT_TRUE(pcm) << problem;
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->sampleRate, 44100);
    EXPECT_EQ(pcm->FrameCount(), 3);
    EXPECT_EQ(pcm->samples, samples);

    // An 8-bit file stores unsigned bytes centred on 128, so only multiples of 256 survive the
    // round trip: 256 is stored as 129 and read back as (129 - 128) * 256, and 32512 is 127 * 256.
    auto eight = WavDecoder::Decode(MakeWav({0, 256, -256, 32512}, 1, 8000, 8), &problem);
    ASSERT_TRUE(eight) << problem;
    EXPECT_EQ(eight->samples, (std::vector<int16_t>{0, 256, -256, 32512}));
}

TEST(WavDecoderTest, SkipsUnknownChunksWithTheirPadding) {
    std::vector<uint8_t> bytes = MakeWav({5, 6});
    // A three-byte "LIST" chunk (padded to four) between "fmt " and "data".
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the end of the 12-byte RIFF header and the 24-byte "fmt " chunk. The chunk
    // declares 3 bytes but takes up 4, so a reader that skipped just the declared size would look
    // for "data" one byte too early.
    bytes.insert(bytes.begin() + 36, std::begin(list), std::end(list));
    std::string problem;
    auto pcm = WavDecoder::Decode(bytes, &problem);
    ASSERT_TRUE(pcm) << problem;
    EXPECT_EQ(pcm->samples, (std::vector<int16_t>{5, 6}));
}

TEST(WavDecoderTest, DamageIsRefusedWithWhatIsWrong) {
    const std::vector<uint8_t> good = MakeWav({1, 2, 3, 4});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // Applies a change to a fresh copy of the good file, so damage from one case does not carry
    // over into another.
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // The good file holds four 16-bit samples, 8 bytes after a 44-byte header. Cutting 3 from its
    // end leaves 5 of the 8. Cutting at byte 30 leaves 10 of the 16 format bytes, which start at
    // byte 20. A data size of 7 ends in the middle of a 2-byte frame.
    const Case cases[] = {
        {"empty", {}, "no RIFF/WAVE header"},
        {"not RIFF", with([](auto& b) { b[0] = 'X'; }), "no RIFF/WAVE header"},
        {"cut inside the data", std::vector<uint8_t>(good.begin(), good.end() - 3),
         "truncated: the \"data\" chunk declares 8 bytes, 5 are present"},
        {"cut before data", std::vector<uint8_t>(good.begin(), good.begin() + 36),
         "truncated: no \"data\" chunk"},
        {"cut inside fmt", std::vector<uint8_t>(good.begin(), good.begin() + 30),
         "truncated: the \"fmt \" chunk needs 16 bytes, 10 remain"},
        {"huge data size", with([](auto& b) { Patch32(b, DataSize, 0xFFFFFFFFu); }), "truncated"},
        {"float samples", with([](auto& b) { Patch16(b, FormatTag, 3); }),
         "sample format 3 is not integer PCM"},
        {"six channels", with([](auto& b) { Patch16(b, Channels, 6); }), "6 channels"},
        {"24 bits", with([](auto& b) { Patch16(b, Bits, 24); }), "24 bits per sample"},
        {"zero rate", with([](auto& b) { Patch32(b, Rate, 0); }), "sample rate 0 Hz is out of range"},
        {"block size", with([](auto& b) { Patch16(b, BlockAlign, 7); }), "block size 7 does not match"},
        {"half a frame", with([](auto& b) { Patch32(b, DataSize, 7); }), "not whole frames"},
        {"no samples", with([](auto& b) { Patch32(b, DataSize, 0); }), "holds no samples"},
        {"data before fmt",
         [&] {
             // The pieces themselves stay intact and only their order changes: the RIFF header
             // (bytes 0 to 11), the data chunk (36 onwards), then the format chunk (12 to 35).
             std::vector<uint8_t> b(good.begin(), good.begin() + 12);
             b.insert(b.end(), good.begin() + 36, good.end());
             b.insert(b.end(), good.begin() + 12, good.begin() + 36);
             return b;
         }(),
         "comes before any \"fmt \" chunk"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(WavDecoder::Decode(c.bytes, &problem)) << c.what;
        // The expected text may be just a part of the message; the whole message is printed when
        // it is not found.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
}

} // namespace
