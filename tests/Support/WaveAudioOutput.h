#pragma once
// Audio tests need no sound card: OpenAL Soft is pointed at its wave-file writer before any device opens, so
// what a test plays is really mixed and lands in a WAV file the test can read back. Call from a static
// initialiser of the test executable (the library reads its configuration once, on first use).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace Engine::Testing {

inline std::filesystem::path UseWaveAudioOutput() {
    static const std::filesystem::path output = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("velmora-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto file = folder / "mixed.wav";
        const auto config = folder / "alsoft.conf";
        std::ofstream(config) << "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\n"
                              << "dither = false\n"
                              << "[wave]\nfile = " << file.string() << "\n";
        ::setenv("ALSOFT_CONF", config.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        std::atexit([] {
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("velmora-audio-" + std::to_string(::getpid())));
        });
        return file;
    }();
    return output;
}

// A small WAV file in memory: 16-bit PCM, or 8-bit when `bits` is 8.
inline std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels = 1, int rate = 22050,
                                    int bits = 16) {
    std::vector<uint8_t> out;
    auto put16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<uint32_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channels) * bytesPerSample);
    put16(static_cast<uint32_t>(channels) * bytesPerSample);
    put16(static_cast<uint32_t>(bits));
    tag("data");
    put32(dataBytes);
    for (int16_t s : samples) {
        if (bits == 8)
            out.push_back(static_cast<uint8_t>((s >> 8) + 128));
        else
            put16(static_cast<uint16_t>(s));
    }
    return out;
}

// A short square-wave click, loud enough to find in the mixed output.
inline std::vector<int16_t> ClickSamples(int frames = 4410) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] = (i / 25) % 2 ? 12000 : -12000;
    return samples;
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace Engine::Testing
