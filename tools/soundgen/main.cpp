// soundgen: writes the game's generated sounds under assets/Sounds as 16-bit mono WAV files.
//   soundgen [--out DIR]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Platform/Storage/AtomicFile.h"

namespace {

constexpr int SampleRate = 44100;

void Append16(std::string& bytes, uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}
void Append32(std::string& bytes, uint32_t value) {
    Append16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    Append16(bytes, static_cast<uint16_t>(value >> 16));
}

std::string Wav(const std::vector<float>& samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    Append32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Append32(bytes, 16);
    Append16(bytes, 1); // PCM
    Append16(bytes, 1); // mono
    Append32(bytes, SampleRate);
    Append32(bytes, SampleRate * 2);
    Append16(bytes, 2);
    Append16(bytes, 16);
    bytes += "data";
    Append32(bytes, dataBytes);
    for (float sample : samples) {
        const float clamped = std::fmax(-1.0f, std::fmin(1.0f, sample));
        Append16(bytes, static_cast<uint16_t>(static_cast<int16_t>(clamped * 32767.0f)));
    }
    return bytes;
}

// A short woody tap: two damped partials and a breath of noise at the attack.
std::vector<float> Click() {
    std::vector<float> samples(static_cast<size_t>(SampleRate * 0.06));
    uint32_t noise = 0x12345678u;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
        const float tone = 0.6f * std::sin(6.2831853f * 1850.0f * t) * std::exp(-t * 90.0f) +
                           0.3f * std::sin(6.2831853f * 3100.0f * t) * std::exp(-t * 140.0f);
        samples[i] = 0.8f * (tone + 0.25f * white * std::exp(-t * 400.0f));
    }
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    std::string out = "assets/Sounds";
    CLI::App app{"soundgen: writes the generated sounds"};
    app.add_option("--out", out, "The folder to write into")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);
    const std::filesystem::path file = std::filesystem::path(out) / "Click.wav";
    if (!Engine::WriteFileAtomically(file, Wav(Click()))) return 1;
    std::printf("%s\n", file.string().c_str());
    return 0;
}
