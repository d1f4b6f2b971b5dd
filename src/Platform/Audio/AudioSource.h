#pragma once
// A component that plays clips through the world's audio device. One-shots overlap whatever the source is
// already playing; Play restarts the source's own clip (over and over when `loop` is set). Disabling or
// destroying the source stops its sounds.
//   {"type": "AudioSource", "fields": {"clip": {"asset": "Sounds/Click"}, "volume": 0.8,
//     "mixer": {"asset": "Audio/Main"}, "outputGroup": "Effects", "loop": false}}
#include <string>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/Component.h"

namespace Engine {

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    // Linear, 0 to 1.
    float volume = 1;
    // Where the sound goes: a group of `mixer` by name (empty: its first group). No mixer: straight out.
    Ref<AudioMixer> mixer;
    std::string outputGroup;
    // Whether Play repeats the source's own clip until stopped (one-shots never repeat).
    bool loop = false;

    // Plays `oneShotClip` once at volume × `volumeScale`, over anything already playing, `pitch` times as
    // high and fast as recorded; does not change `clip`.
    void PlayOneShot(const AudioClip& oneShotClip, float volumeScale = 1, float pitch = 1);
    void PlayOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale = 1, float pitch = 1);
    void Play();
    // Sets `volume` and applies it at once to what the source is playing.
    void SetVolume(float newVolume);
    void Stop();
    bool IsPlaying() const;

protected:
    void HandleDisable() override;
    void HandleDestroy() override;

private:
    int ResolveGroup() const;
    bool CanPlay(const AudioClip& playedClip) const;
};

} // namespace Engine
