#pragma once
// The sound output of the world, on OpenAL: a fixed pool of voices that clips play on, each routed through a
// mixer group whose gain is re-read at the end of every frame. Without an output device (none installed, or
// it cannot be opened) it warns once and plays nothing; the game goes on and requests are still counted.
// Opened on first use through Current(), or made early to open in the background (the player, whose output
// opens while its window does); owned by the world like every service. Main thread only.
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Objects/ObjectId.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Runtime/EngineService.h"

namespace Engine {

class AudioClip;
class AudioMixer;

// How one play sounds: `pitch` scales speed and pitch together (1 as recorded; kept within 0.25..4), and a
// looping voice plays until it is stopped.
struct AudioPlayStyle {
    float pitch = 1;
    bool loop = false;
};

// Now: the device is open (or known missing) when the constructor returns. InBackground: it opens on a thread
// of its own, and the first call that needs it waits for the rest of the opening.
enum class AudioOpening { Now, InBackground };

class AudioDevice : public EngineService {
public:
    static constexpr int VoiceCount = 16;

    // `deviceName` empty opens the system's default output.
    explicit AudioDevice(const std::string& deviceName = {}, AudioOpening opening = AudioOpening::Now);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The current world's device, opened the first time it is asked for.
    static AudioDevice& Current();

    bool IsOpen() const;
    using PlayStyle = AudioPlayStyle;
    static constexpr float MinPitch = 0.25f, MaxPitch = 4.0f;

    // Starts `clip` from its beginning on a free voice, or on the oldest one when all are busy. `owner` is
    // the source that asked (so it can stop its voices); `mixer` and `group` route it (no mixer: full gain).
    void Play(const AudioClip& clip, float volume, const Ref<AudioMixer>& mixer, int group, ObjectId owner,
              PlayStyle style = {});
    // Changes the volume of every voice `owner` is playing, at once (a loop that follows the game).
    void SetVolumeOf(ObjectId owner, float volume);
    void StopVoicesOf(ObjectId owner);
    bool IsPlaying(ObjectId owner) const;
    int PlayingVoiceCount() const;
    // Every play asked for since the device was made, heard or not.
    uint64_t PlayRequests() const { return _playRequests; }
    // The last play asked for, heard or not, as it was asked (the pitch before clamping).
    struct PlayRecord {
        ObjectId clip;
        float volume = 0;
        PlayStyle style;
    };
    const PlayRecord& LastPlay() const { return _lastPlay; }

    // Step 10: the frame's mixer changes reach the voices.
    void EndFrame() override;

private:
    struct Voice {
        unsigned source = 0;
        ObjectId owner;
        Ref<AudioMixer> mixer;
        int group = -1;
        float volume = 1;
        uint64_t started = 0;
    };
    bool Open(const std::string& deviceName, std::string& problem);
    // Open, or Close and keep the reason for the warning.
    void OpenOrClose(const std::string& deviceName);
    // Waits for an opening in the background to end, and gives its warning.
    void Settle() const;
    void Close();
    unsigned BufferFor(const AudioClip& clip);
    Voice& PickVoice();
    bool VoicePlaying(const Voice& voice) const;
    float GainOf(const Voice& voice) const;

    mutable std::thread _opening;
    std::string _problem;
    mutable bool _warned = false;
    void* _device = nullptr;
    void* _context = nullptr;
    std::vector<Voice> _voices;
    struct Buffer {
        ObjectId clip;
        uint64_t samplesVersion = 0;
        unsigned buffer = 0;
    };
    // The samples of a clip changed: its voices stop and its old buffer goes.
    void DropBuffer(size_t index);
    std::vector<Buffer> _buffers;
    uint64_t _playRequests = 0;
    PlayRecord _lastPlay;
    uint64_t _nextStart = 1;
};

} // namespace Engine
