#pragma once
// Decoded sound: interleaved signed 16-bit samples, the form every clip is kept in for playback.
#include <cstdint>
#include <vector>

namespace Engine {

struct PcmData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;

    int64_t FrameCount() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    float LengthSeconds() const {
        return sampleRate > 0 ? static_cast<float>(FrameCount()) / sampleRate : 0.0f;
    }
};

} // namespace Engine
