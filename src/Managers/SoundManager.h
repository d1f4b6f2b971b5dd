#pragma once
// Plays short named sounds, one-shot, through the audio source of its own scene object, when sound is on.
// The first item with the exact name wins. A name no item has, an item without a playable clip, and a scene
// object without an audio source are each reported as a warning and play nothing. A sound asked for before
// the first frame fetches the source then, so an early click still plays.
#include <string>
#include <vector>

#include "Framework/Singletons/Singleton.h"
#include "Managers/SoundItem.h"
#include "Platform/Audio/AudioSource.h"

namespace Velmora::Managers {

class SoundManager : public Utilities::Singleton<SoundManager> {
public:
    std::vector<SoundItem> sounds;

    void PlaySound(const std::string& soundName);

protected:
    void OnFirstFrame() override;

private:
    Engine::Ref<Engine::AudioSource> _audioSource;
};

} // namespace Velmora::Managers
