#include "Platform/Audio/AudioSource.h"

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

namespace Engine {

void AudioSource::PlayOneShot(const AudioClip& oneShotClip, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("{}: cannot play '{}' while disabled or inactive", Describe(), oneShotClip.Name());
        return;
    }
    if (!oneShotClip.HasSamples()) {
        // The clip's load already said why; this says who asked.
        Log::Warning("{}: clip '{}' has no samples to play", Describe(),
                     oneShotClip.ResourcePath().empty() ? oneShotClip.Name() : oneShotClip.ResourcePath());
        return;
    }
    AudioDevice::Current().Play(oneShotClip, volume * volumeScale, mixer, ResolveGroup(), Id());
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale) {
    PlayOneShot(*oneShotClip, volumeScale);
}

void AudioSource::Play() {
    Stop();
    PlayOneShot(*clip);
}

void AudioSource::Stop() {
    if (AudioDevice* device = World::Current().FindService<AudioDevice>()) device->StopVoicesOf(Id());
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* device = World::Current().FindService<AudioDevice>();
    return device && device->IsPlaying(Id());
}

void AudioSource::HandleDisable() {
    Stop();
}
void AudioSource::HandleDestroy() {
    Stop();
}

int AudioSource::ResolveGroup() const {
    const AudioMixer* target = mixer.TryGet();
    if (!target) return -1;
    const int group = target->FindGroup(outputGroup);
    if (group < 0)
        Log::Warning("{}: mixer '{}' has no group '{}'; playing through its first group", Describe(),
                     target->ResourcePath(), outputGroup);
    return group < 0 ? target->FindGroup("") : group;
}

VELMORA_REGISTER(AudioSource) {
    type.Base<Component>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("mixer", &AudioSource::mixer)
        .Field("outputGroup", &AudioSource::outputGroup);
}

} // namespace Engine
