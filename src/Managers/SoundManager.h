#pragma once
// Plays short named sounds, one-shot, through the audio source of its own scene object, when sound is on.
// The first item with the exact name wins. A name no item has, an item without a playable clip, and a scene
// object without an audio source are each reported as a warning and play nothing. A sound asked for before
// the first frame fetches the source then, so an early click still plays.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Framework/Singletons/Singleton.h"
#include "Managers/SoundItem.h"
#include "Platform/Audio/AudioSource.h"

namespace Velmora::Managers {

class SoundManager : public Utilities::Singleton<SoundManager> {
public:
    std::vector<SoundItem> sounds;

    void PlaySound(const std::string& soundName);
    // The first item named exactly `soundName`, or none.
    const SoundItem* FindSound(std::string_view soundName) const;
    // The pitch of the `n`th varied play of an item with pitch variation `variation`: the offsets step by the
    // golden ratio, so consecutive plays are never alike and all of 1 - variation .. 1 + variation is visited,
    // without drawing on the game's random numbers (a sound must not change how a session plays).
    static float VariedPitch(float variation, uint32_t n);

protected:
    void OnFirstFrame() override;

private:
    Engine::Ref<Engine::AudioSource> _audioSource;
    uint32_t _variedPlays = 0;
};

} // namespace Velmora::Managers
