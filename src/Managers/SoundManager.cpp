/*
 * Looks up a sound by name and plays it once on the object's audio source. PlaySound checks the
 * sound switch first, so with sound off even an unknown name gives no warning; then it checks the
 * item, its clip and the source, and leaves at the first one lacking.
 */
#include "Managers/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "Managers/PersistManager.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"

namespace Velmora::Managers {

void SoundManager::OnFirstFrame() {
    _audioSource = GetComponent<Engine::AudioSource>();
}

void SoundManager::PlaySound(const std::string& soundName) {
    if (!PersistManager::Instance().SoundsEnabled()) return;
    const SoundItem* item = FindSound(soundName);
    if (!item) {
        Engine::Log::Warning("SoundManager: no sound named '{}' in the list of {}", soundName,
                             sceneObject().Path());
        return;
    }
    if (!item->source) {
        Engine::Log::Warning("SoundManager: sound '{}' of {} has no clip", soundName, sceneObject().Path());
        return;
    }
    if (!_audioSource) _audioSource = GetComponent<Engine::AudioSource>();
    if (!_audioSource) {
        Engine::Log::Warning("SoundManager: {} has no AudioSource to play '{}' on", sceneObject().Path(),
                             soundName);
        return;
    }
    // One counter serves the whole list and only varied plays advance it; an item without
    // variation keeps pitch 1.
    const float pitch = item->pitchVariation > 0 ? VariedPitch(item->pitchVariation, _variedPlays++) : 1.0f;
    _audioSource->PlayOneShot(*item->source, item->volume, pitch);
}

const SoundItem* SoundManager::FindSound(std::string_view soundName) const {
    const auto item =
        std::find_if(sounds.begin(), sounds.end(), [&](const SoundItem& s) { return s.name == soundName; });
    // The pointer leads into the list itself, so it holds only until the list changes.
    return item == sounds.end() ? nullptr : &*item;
}

float SoundManager::VariedPitch(float variation, uint32_t n) {
    constexpr double GoldenRatioFraction = 0.6180339887498949;
    // The phase stays from 0 up to but not including 1. With variation 0.1, play 0 has phase 0.5
    // and pitch 1; play 1 has phase 0.118 and pitch about 0.924.
    const double phase = std::fmod(0.5 + n * GoldenRatioFraction, 1.0);
    return 1.0f + variation * static_cast<float>(phase * 2.0 - 1.0);
}

VELMORA_REGISTER(SoundManager) {
    type.Base<Engine::ScriptComponent>()
        .Field("sounds", &SoundManager::sounds)
        .Method<&SoundManager::PlaySound>("PlaySound");
}

} // namespace Velmora::Managers
