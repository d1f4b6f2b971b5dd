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
    static std::optional<PcmData> Decode(std::span<const uint8_t> bytes, std::string* problem);
};

} // namespace Engine
