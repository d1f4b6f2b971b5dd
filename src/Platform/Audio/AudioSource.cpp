/*
 * Lets a component play clips through the world's AudioDevice, using its own id as the owner of
 * the voices. Both play paths check CanPlay, resolve the mixer group and hand over to the device.
 * The source keeps no playback state: stopping, volume changes and IsPlaying all go to the device
 * by id.
 */
#include "Platform/Audio/AudioSource.h"

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

namespace Engine {

bool AudioSource::CanPlay(const AudioClip& playedClip) const {
    if (!IsActiveAndEnabled()) {
        Log::Warning("{}: cannot play '{}' while disabled or inactive", Describe(), playedClip.Name());
        return false;
    }
    if (!playedClip.HasSamples()) {
        // The clip's load already said why; this says who asked.
        Log::Warning("{}: clip '{}' has no samples to play", Describe(),
                     playedClip.ResourcePath().empty() ? playedClip.Name() : playedClip.ResourcePath());
        return false;
    }
    return true;
}

void AudioSource::PlayOneShot(const AudioClip& oneShotClip, float volumeScale, float pitch) {
    if (!CanPlay(oneShotClip)) return;
    // One-shots take a free voice without stopping this source's others, so they can overlap, and
    // they ignore the loop field.
    AudioDevice::Current().Play(oneShotClip, volume * volumeScale, mixer, ResolveGroup(), Id(),
                                {.pitch = pitch, .loop = false});
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale, float pitch) {
    PlayOneShot(*oneShotClip, volumeScale, pitch);
}

void AudioSource::Play() {
    // Stops every voice of this source, one-shots included. It comes before the check, so a
    // refused Play still silences what was running.
    Stop();
    if (!CanPlay(*clip)) return;
    AudioDevice::Current().Play(*clip, volume, mixer, ResolveGroup(), Id(), {.pitch = 1, .loop = loop});
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    // FindService is used instead of AudioDevice::Current so that a volume change does not open a
    // device; with none there is no voice to adjust, and the next play uses the stored volume.
    if (AudioDevice* device = World::Current().FindService<AudioDevice>()) device->SetVolumeOf(Id(), volume);
}

void AudioSource::Stop() {
    if (AudioDevice* device = World::Current().FindService<AudioDevice>()) device->StopVoicesOf(Id());
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* device = World::Current().FindService<AudioDevice>();
    return device && device->IsPlaying(Id());
}

void AudioSource::HandleDisable() {
    // A looping voice would otherwise play on, since the device does not watch its owner.
    Stop();
}
void AudioSource::HandleDestroy() {
    Stop();
}

int AudioSource::ResolveGroup() const {
    const AudioMixer* target = mixer.TryGet();
    // The device treats group -1 as full gain.
    if (!target) return -1;
    const int group = target->FindGroup(outputGroup);
    if (group < 0)
        Log::Warning("{}: mixer '{}' has no group '{}'; playing through its first group", Describe(),
                     target->ResourcePath(), outputGroup);
    // The empty name selects the first group, or gives -1 when the mixer has no groups at all.
    return group < 0 ? target->FindGroup("") : group;
}

VELMORA_REGISTER(AudioSource) {
    type.Base<Component>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("mixer", &AudioSource::mixer)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Field("loop", &AudioSource::loop);
}

} // namespace Engine
