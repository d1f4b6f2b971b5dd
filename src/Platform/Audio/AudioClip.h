#pragma once
// A sound asset: {"asset": "AudioClip", "fields": {"file": "Sounds/Click.wav"}}, the file a WAV (integer PCM)
// or Ogg Vorbis file under the assets folder, recognised by its first bytes. A file that is missing or
// damaged is reported with its name when the asset loads; the clip then holds no samples and plays nothing,
// so one bad sound never stops the scene that refers to it from loading.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "Platform/Audio/PcmData.h"
#include "Platform/Content/DataAsset.h"

namespace Engine {

class AudioClip : public DataAsset {
public:
    // Sound files larger than this are refused unread.
    static constexpr std::size_t MaxFileBytes = 64 * 1024 * 1024;

    // Path of the sound file, relative to the assets folder.
    std::string file;

    AudioClip() = default;
    // A clip made in code (tests, generated sounds).
    explicit AudioClip(PcmData pcm);

    void OnLoaded() override;
    // Reads and decodes `path` (absolute, or relative to the assets folder); false with the problem logged,
    // naming the file, and the clip left empty.
    bool LoadFile(const std::filesystem::path& path);
    // Decodes bytes of a WAV or Ogg Vorbis file; `label` names them in the error.
    bool LoadBytes(std::span<const uint8_t> bytes, const std::string& label);
    // Reads its file again (saved while the game runs); a file that does not read keeps the samples it has
    // (false, the problem logged).
    bool Reload();

    bool HasSamples() const { return !_pcm.samples.empty(); }
    const PcmData& Pcm() const { return _pcm; }
    int Channels() const { return _pcm.channels; }
    int Frequency() const { return _pcm.sampleRate; }
    float Length() const { return _pcm.LengthSeconds(); }
    // Changes whenever the samples do, so the output knows to take them again.
    uint64_t SamplesVersion() const { return _samplesVersion; }

private:
    PcmData _pcm;
    uint64_t _samplesVersion = 0;
};

} // namespace Engine
