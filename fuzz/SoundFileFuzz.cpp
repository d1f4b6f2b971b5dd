// Sound files from outside: whatever the bytes, a clip decodes them into whole frames of a playable format or
// refuses them with an error, never reading past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Log/Log.h"

using namespace Engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AudioClip clip;
    const bool decoded = clip.LoadBytes(std::span(data, size), "fuzz");
    if (decoded != clip.HasSamples()) std::abort();
    if (decoded) {
        const PcmData& pcm = clip.Pcm();
        if ((pcm.channels != 1 && pcm.channels != 2) || pcm.sampleRate <= 0 ||
            pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0)
            std::abort();
    }
    return 0;
}
