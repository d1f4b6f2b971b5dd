/*
 * Turns the bytes of a RIFF/WAVE file into interleaved signed 16-bit samples. Decode walks the
 * chunks that follow the 12-byte header, has ReadFormat check the format chunk, and passes the
 * first data chunk to Convert, which does no checking of its own and relies on what was checked
 * before it. The format chunk must therefore come before the data chunk. A refusal at any step
 * returns nothing and puts the reason in `problem`, if the caller gave one.
 */
#include "Platform/Audio/WavDecoder.h"

#include <cstring>

#include <fmt/format.h>

namespace Engine {
namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;

// Builds the value byte by byte, lowest first, so neither host byte order nor alignment matters:
// 0x44, 0xAC gives 0xAC44, or 44100. The caller must already know that the bytes are there.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Is(const uint8_t* p, const char* fourCc) {
    return std::memcmp(p, fourCc, 4) == 0;
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Returns the reason for refusing the chunk, or nothing when it is accepted. `format` may be
// partly filled on refusal, so Decode reads into a local and keeps it only on success.
std::optional<std::string> ReadFormat(const uint8_t* p, uint32_t size, Format& format) {
    if (size < 16) return fmt::format("the \"fmt \" chunk has {} bytes, at least 16 are needed", size);
    format.tag = U16(p);
    format.channels = U16(p + 2);
    const uint32_t rate = U32(p + 4);
    format.blockAlign = U16(p + 12);
    format.bits = U16(p + 14);
    // The extensible header names the real format in the first two bytes of its sub-format GUID.
    if (format.tag == FormatExtensible && size >= 40) format.tag = U16(p + 24);
    if (format.tag != FormatPcm) return fmt::format("sample format {} is not integer PCM", format.tag);
    if (format.channels != 1 && format.channels != 2)
        return fmt::format("{} channels (only mono and stereo are played)", format.channels);
    if (format.bits != 8 && format.bits != 16)
        return fmt::format("{} bits per sample (only 8 and 16 are read)", format.bits);
    if (rate == 0 || rate > static_cast<uint32_t>(WavDecoder::MaxSampleRate))
        return fmt::format("sample rate {} Hz is out of range", rate);
    format.sampleRate = static_cast<int>(rate);
    // Stereo at 16 bits must give 4, mono at 8 bits 1. Passing this also means the block size is
    // not zero, which the remainder in Decode depends on.
    if (format.blockAlign != format.channels * format.bits / 8)
        return fmt::format("block size {} does not match {} channels of {} bits", format.blockAlign,
                           format.channels, format.bits);
    return std::nullopt;
}

// 8-bit samples are unsigned around 128, so 0, 128 and 255 become -32768, 0 and 32512. 16-bit
// samples are already signed: 0xFFFF becomes -1.
PcmData Convert(const Format& format, const uint8_t* data, size_t bytes) {
    PcmData pcm;
    pcm.channels = format.channels;
    pcm.sampleRate = format.sampleRate;
    // Counts samples over both channels, not frames: 8 bytes of 16-bit stereo are 4 samples, 2
    // frames.
    const size_t count = bytes / static_cast<size_t>(format.bits / 8);
    pcm.samples.resize(count);
    for (size_t i = 0; i < count; ++i)
        pcm.samples[i] = format.bits == 8 ? static_cast<int16_t>((data[i] - 128) * 256)
                                          : static_cast<int16_t>(U16(data + 2 * i));
    return pcm;
}

} // namespace

bool WavDecoder::Recognises(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && Is(bytes.data(), "RIFF") && Is(bytes.data() + 8, "WAVE");
}

std::optional<PcmData> WavDecoder::Decode(std::span<const uint8_t> bytes, std::string* problem) {
    auto fail = [&](std::string what) -> std::optional<PcmData> {
        if (problem) *problem = std::move(what);
        return std::nullopt;
    };
    if (!Recognises(bytes)) return fail("not a WAV file (no RIFF/WAVE header)");
    std::optional<Format> format;
    size_t at = 12;
    // Requiring a whole chunk header here also keeps the subtraction for `available` from wrapping
    // below zero.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t size = U32(chunk + 4);
        const size_t available = bytes.size() - at - 8;
        if (Is(chunk, "fmt ")) {
            if (size > available)
                return fail(
                    fmt::format("truncated: the \"fmt \" chunk needs {} bytes, {} remain", size, available));
            Format read;
            if (auto wrong = ReadFormat(chunk + 8, size, read)) return fail(*wrong);
            format = read;
        } else if (Is(chunk, "data")) {
            if (!format) return fail("the \"data\" chunk comes before any \"fmt \" chunk");
            if (size > available)
                return fail(fmt::format("truncated: the \"data\" chunk declares {} bytes, {} are present",
                                        size, available));
            // With 4-byte frames, 10 data bytes leave a remainder of 2 and are refused.
            if (size % static_cast<uint32_t>(format->blockAlign) != 0)
                return fail(fmt::format("truncated: {} data bytes are not whole frames of {} bytes", size,
                                        format->blockAlign));
            if (size == 0) return fail("the \"data\" chunk holds no samples");
            return Convert(*format, chunk + 8, size);
        }
        // Chunks are padded to an even size; an unknown chunk that runs past the end ends the walk.
        if (size > available) break;
        // A 5-byte chunk moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1u);
    }
    return fail(format ? "truncated: no \"data\" chunk" : "truncated: no \"fmt \" chunk");
}

} // namespace Engine
