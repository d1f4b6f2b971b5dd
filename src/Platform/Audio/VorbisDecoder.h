#pragma once
// Reads Ogg Vorbis files (mono or stereo) through stb_vorbis, whose implementation is compiled into this
// class's .cpp and nowhere else.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "Platform/Audio/PcmData.h"

namespace Engine {

class VorbisDecoder {
public:
    // Far longer than any sound effect; a header claiming more is refused before anything is allocated.
    static constexpr int64_t MaxFrames = 48000LL * 60 * 10;

    static bool Recognises(std::span<const uint8_t> bytes);
    // The decoded sound, or nothing with `problem` saying what is wrong (without the file name).
    // A chained file (streams one after another) plays its streams in turn; they must agree in channels and
    // sample rate.
    static std::optional<PcmData> Decode(std::span<const uint8_t> bytes, std::string* problem);

private:
    static std::optional<PcmData> DecodeStream(std::span<const uint8_t> bytes, std::string* problem);
};

} // namespace Engine
