/*
 * Turns a sound file into PCM samples held by the clip. OnLoaded checks the content's path and
 * passes it to LoadFile, which reads the bytes and hands them to LoadBytes to pick a decoder by
 * content. Reload takes the same route through a temporary clip. The samples version tells holders
 * of a copy when to fetch the samples again.
 */
#include "Platform/Audio/AudioClip.h"

#include "Platform/Audio/VorbisDecoder.h"
#include "Platform/Audio/WavDecoder.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Storage/FileSystem.h"

namespace Engine {
namespace {

// Content names files inside the assets folder; climbing out of it is refused like any bad field.
bool StaysInsideAssets(const std::filesystem::path& path) {
    // Compares whole path components: 'a..b.wav' passes, while 'Sounds/../Click.wav' is refused
    // although it would end up inside.
    if (path.empty() || path.is_absolute()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

} // namespace

AudioClip::AudioClip(PcmData pcm) : _pcm(std::move(pcm)) {}

void AudioClip::OnLoaded() {
    const std::string& asset = ResourcePath().empty() ? Name() : ResourcePath();
    if (file.empty()) {
        Log::Error("AudioClip '{}': no sound file is named (field 'file')", asset);
        return;
    }
    if (!StaysInsideAssets(file)) {
        Log::Error("AudioClip '{}': '{}' is not a path inside the assets folder", QuotedText::Of(asset),
                   QuotedText::Of(file));
        return;
    }
    LoadFile(file);
}

bool AudioClip::LoadFile(const std::filesystem::path& path) {
    // Emptied, with the version raised, before the read, so a failure leaves no old samples and a
    // holder of a copy notices. A successful decode raises the version a second time.
    _pcm = {};
    ++_samplesVersion;
    const std::filesystem::path full = path.is_absolute() ? path : ContentPaths::AssetsRoot() / path;
    std::string bytes;
    const FileStatus read = FileSystem::Default().ReadFile(full, bytes, MaxFileBytes);
    if (!read) {
        Log::Error("Cannot read sound file '{}': {}", QuotedText::Of(full.string()), read.Message());
        return false;
    }
    return LoadBytes(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), full.string());
}

bool AudioClip::LoadBytes(std::span<const uint8_t> bytes, const std::string& label) {
    std::string problem;
    std::optional<PcmData> pcm;
    // The first decoder to recognise the bytes has the final say: a damaged WAV fails with that
    // decoder's message and is not tried as Vorbis.
    if (WavDecoder::Recognises(bytes))
        pcm = WavDecoder::Decode(bytes, &problem);
    else if (VorbisDecoder::Recognises(bytes))
        pcm = VorbisDecoder::Decode(bytes, &problem);
    else
        problem = "neither a WAV (RIFF/WAVE) nor an Ogg Vorbis file";
    if (!pcm) {
        _pcm = {};
        Log::Error("Cannot decode sound file '{}': {}", QuotedText::Of(label), problem);
        return false;
    }
    _pcm = std::move(*pcm);
    ++_samplesVersion;
    return true;
}

bool AudioClip::Reload() {
    // Decoding into a separate clip leaves the current samples untouched until the new ones are
    // complete.
    AudioClip fresh;
    if (!fresh.LoadFile(file)) return false;
    _pcm = std::move(fresh._pcm);
    // Counts on from this clip's own version. The temporary's count starts from 0 and could equal
    // a number already seen.
    ++_samplesVersion;
    return true;
}

VELMORA_REGISTER(AudioClip) {
    type.Base<DataAsset>().Field("file", &AudioClip::file);
}

} // namespace Engine
