#include "Platform/Audio/VorbisDecoder.h"

#include <climits>
#include <cstring>

#include <fmt/format.h>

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
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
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
    const int64_t frames = stb_vorbis_stream_length_in_samples(vorbis);
    if (frames <= 0) return fail("truncated: the stream holds no samples");
    if (frames > MaxFrames) return fail(fmt::format("{} sample frames is longer than a clip may be", frames));

    PcmData pcm;
    pcm.channels = info.channels;
    pcm.sampleRate = static_cast<int>(info.sample_rate);
    pcm.samples.resize(static_cast<size_t>(frames * info.channels));
    const int decoded = stb_vorbis_get_samples_short_interleaved(vorbis, info.channels, pcm.samples.data(),
                                                                 static_cast<int>(pcm.samples.size()));
    if (decoded <= 0) return fail("truncated: no audio could be decoded");
    pcm.samples.resize(static_cast<size_t>(decoded) * static_cast<size_t>(info.channels));
    return pcm;
}

} // namespace Engine
