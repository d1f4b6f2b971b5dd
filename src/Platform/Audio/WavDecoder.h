#pragma once
// Reads RIFF/WAVE files holding integer PCM (8 or 16 bits, mono or stereo). Everything in the header is
// checked against the bytes actually present, so a damaged or truncated file is refused, never over-read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "Platform/Audio/PcmData.h"

namespace Engine {

class WavDecoder {
public:
    static constexpr int MaxSampleRate = 384000;

    // True when the bytes start like a RIFF/WAVE file.
    static bool Recognises(std::span<const uint8_t> bytes);
    // The decoded sound, or nothing with `problem` saying what is wrong (without the file name).
    static std::optional<PcmData> Decode(std::span<const uint8_t> bytes, std::string* problem);
};

} // namespace Engine
