// soundgen: writes the game's generated sounds under assets/Sounds as small mono Ogg Vorbis files.
//   soundgen [--out DIR]
// Every sound is synthesised here from sines, filtered noise and envelopes, with a fixed noise seed and a
// fixed stream serial, so the same build writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <vorbis/vorbisenc.h>

#include "Platform/Storage/AtomicFile.h"

namespace {

// Low enough to keep the page small, high enough for the bright partials of the jingle and the crack.
constexpr int SampleRate = 22050;
constexpr float TwoPi = 6.2831853f;

using Samples = std::vector<float>;

Samples Silence(float seconds) {
    return Samples(static_cast<size_t>(std::lround(seconds * SampleRate)), 0.0f);
}

float TimeOf(size_t i) {
    return static_cast<float>(i) / SampleRate;
}

// A repeatable white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed) {}
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<float>(_state >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t _state;
};

// A two-pole resonant band-pass (the usual constant-peak biquad).
class BandPass {
public:
    BandPass(float centre, float q) {
        const float w = TwoPi * centre / SampleRate;
        const float alpha = std::sin(w) / (2 * q);
        const float a0 = 1 + alpha;
        _b0 = alpha / a0;
        _b2 = -alpha / a0;
        _a1 = -2 * std::cos(w) / a0;
        _a2 = (1 - alpha) / a0;
    }
    float Next(float x) {
        const float y = _b0 * x + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    float _b0, _b2, _a1, _a2;
    float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// A one-pole low-pass: takes the edge off synthetic tones.
class Soften {
public:
    explicit Soften(float cutoff) : _k(1 - std::exp(-TwoPi * cutoff / SampleRate)) {}
    float Next(float x) { return _y += _k * (x - _y); }

private:
    float _k;
    float _y = 0;
};

// A soft attack of `attack` seconds, then an exponential decay at `decay` per second.
float Envelope(float t, float attack, float decay) {
    return (t < attack ? t / attack : 1.0f) * std::exp(-std::max(t - attack, 0.0f) * decay);
}

// Scales to the given peak and fades the last milliseconds, so no sound ends on a step.
Samples Finish(Samples samples, float peak) {
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    const size_t fade = std::min(samples.size(), static_cast<size_t>(SampleRate * 0.01f));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] *= loudest > 0 ? peak / loudest : 0;
        if (i >= samples.size() - fade) samples[i] *= static_cast<float>(samples.size() - i) / fade;
    }
    return samples;
}

// A bell-like note: the fundamental, a soft octave and a faint inharmonic shimmer.
float Bell(float frequency, float t, float decay) {
    const float env = Envelope(t, 0.004f, decay);
    return env * (std::sin(TwoPi * frequency * t) + 0.3f * std::sin(TwoPi * 2 * frequency * t) * std::exp(-t * 6) +
                  0.12f * std::sin(TwoPi * 2.76f * frequency * t) * std::exp(-t * 12));
}

// A warm tone for the failure: the fundamental with a little third harmonic, gently swelling in.
float Warm(float frequency, float t, float decay) {
    const float env = Envelope(t, 0.03f, decay);
    return env * (std::sin(TwoPi * frequency * t) + 0.18f * std::sin(TwoPi * 3 * frequency * t));
}

// Adds `note` (a function of the time since its start) from `start` seconds on.
void AddNote(Samples& samples, float start, const std::function<float(float)>& note) {
    for (size_t i = static_cast<size_t>(start * SampleRate); i < samples.size(); ++i)
        samples[i] += note(TimeOf(i) - start);
}

// A soft tap for buttons: a rounded knock low in the range, a short tick above it.
Samples Click() {
    Samples samples = Silence(0.07f);
    Noise noise(0x1234567u);
    BandPass tick(2600, 1.5f);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = TimeOf(i);
        samples[i] = 0.8f * std::sin(TwoPi * 520 * t) * Envelope(t, 0.002f, 70) +
                     0.35f * tick.Next(noise.Next()) * Envelope(t, 0.0005f, 260);
    }
    return Finish(std::move(samples), 0.45f);
}

// A piece of sugar breaking: a bright burst of noise, a resonant glassy body that rings briefly, and a few
// small grains after it.
Samples Crack() {
    Samples samples = Silence(0.26f);
    Noise noise(0xC0FFEEu);
    BandPass snap(2800, 0.9f), body1(760, 22), body2(1290, 24), body3(2050, 26);
    Soften soften(4500);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = TimeOf(i);
        const float n = noise.Next();
        const float burst = n * Envelope(t, 0.0008f, 75);
        float grains = 0;
        for (float at : {0.045f, 0.072f, 0.11f, 0.15f})
            if (t >= at) grains += 0.35f * n * std::exp(-(t - at) * 600) * std::exp(-at * 8);
        samples[i] = soften.Next(0.5f * snap.Next(burst) + 9.0f * body1.Next(burst) + 7.0f * body2.Next(burst) +
                                 4.5f * body3.Next(burst) + 0.6f * snap.Next(grains));
    }
    return Finish(std::move(samples), 0.8f);
}

// Three notes, `step` seconds apart, each `tone(frequency, t, decay)`: the last rings longer (`lastDecay`).
Samples Melody(Samples samples, const float (&notes)[3], float step, float (*tone)(float, float, float),
               float decay, float lastDecay) {
    for (int i = 0; i < 3; ++i)
        AddNote(samples, step * i, [&, i](float t) { return tone(notes[i], t, i == 2 ? lastDecay : decay); });
    return samples;
}

// Takes the top off with a low-pass at `cutoff`, then scales to `peak`.
Samples Mellow(Samples samples, float cutoff, float peak) {
    Soften soften(cutoff);
    for (float& s : samples)
        s = soften.Next(s);
    return Finish(std::move(samples), peak);
}

// Three rising bell notes (C, E, G) and the chord ringing out.
Samples Success() {
    const float notes[] = {1046.5f, 1318.5f, 1568.0f};
    Samples samples = Melody(Silence(1.3f), notes, 0.11f, Bell, 7.0f, 3.2f);
    for (float frequency : notes)
        AddNote(samples, 0.36f, [=](float t) { return 0.35f * Bell(frequency, t, 3.5f); });
    return Mellow(std::move(samples), 7000, 0.7f);
}

// Three soft notes stepping down (G, E, C), the last held a little.
Samples Failure() {
    const float notes[] = {392.0f, 329.6f, 261.6f};
    return Mellow(Melody(Silence(1.15f), notes, 0.2f, Warm, 8.0f, 3.0f), 2500, 0.55f);
}

// A quiet, rough scrape that loops without a seam: band-passed noise in strokes whose rhythm repeats exactly
// over the loop, and a tail cross-faded into the head.
Samples Lick() {
    constexpr float Loop = 0.6f;
    const size_t length = static_cast<size_t>(Loop * SampleRate);
    const size_t overlap = static_cast<size_t>(0.05f * SampleRate);
    Noise noise(0x5EEDu);
    BandPass rasp(1900, 1.2f), grit(4200, 2.0f);
    Soften soften(3500);
    Samples raw(length + overlap);
    for (size_t i = 0; i < raw.size(); ++i) {
        const float t = TimeOf(i);
        // Five strokes per loop, each swelling and fading.
        const float stroke = 0.55f + 0.45f * std::sin(TwoPi * (5 / Loop) * t);
        const float n = noise.Next();
        raw[i] = soften.Next(stroke * (rasp.Next(n) + 0.35f * grit.Next(n)));
    }
    Samples samples(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(length));
    for (size_t i = 0; i < overlap; ++i) {
        const float w = static_cast<float>(i) / overlap;
        samples[i] = samples[i] * w + raw[length + i] * (1 - w);
    }
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    for (float& s : samples)
        s *= 0.5f / loudest;
    return samples;
}

// Encodes mono samples as Ogg Vorbis at `quality` (-0.1 to 1).
bool EncodeVorbis(const Samples& samples, float quality, std::string& bytes) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, SampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x56454C4D); // fixed serial: the same sound, the same bytes
    ogg_page page;
    ogg_packet packet;
    auto writePage = [&] {
        bytes.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();

    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    writePage();
            }
        }
    };
    constexpr size_t Chunk = 1024;
    for (size_t done = 0; done < samples.size(); done += Chunk) {
        const size_t count = std::min(Chunk, samples.size() - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
            buffer[0][i] = std::clamp(samples[done + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

struct Sound {
    const char* file;
    Samples (*make)();
    float quality;
};

} // namespace

int main(int argc, char** argv) {
    std::string out = "assets/Sounds";
    CLI::App app{"soundgen: writes the generated sounds"};
    app.add_option("--out", out, "The folder to write into")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);
    const Sound sounds[] = {{"Click.ogg", Click, 0.3f},     {"Crack.ogg", Crack, 0.3f},
                            {"Success.ogg", Success, 0.2f}, {"Failure.ogg", Failure, 0.1f},
                            {"Lick.ogg", Lick, 0.1f}};
    for (const Sound& sound : sounds) {
        std::string bytes;
        const std::filesystem::path file = std::filesystem::path(out) / sound.file;
        if (!EncodeVorbis(sound.make(), sound.quality, bytes) || !Engine::WriteFileAtomically(file, bytes)) {
            std::fprintf(stderr, "soundgen: could not write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", file.string().c_str(), bytes.size());
    }
    return 0;
}
