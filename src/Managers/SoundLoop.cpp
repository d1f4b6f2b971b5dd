/*
 * Checks the loop every frame instead of reacting to events: OnFrame compares the sound switch and
 * the source with _started, and calls Start when the loop should be heard but is not. The first
 * failure sets _warned, which stops both further messages and further attempts.
 */
#include "Managers/SoundLoop.h"

#include "Managers/PersistManager.h"
#include "Managers/SoundManager.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"

namespace Velmora::Managers {

void SoundLoop::OnFrame() {
    const Engine::Ref<Engine::AudioSource> source = GetComponent<Engine::AudioSource>();
    if (!source) {
        if (!_warned) Engine::Log::Warning("{}: no AudioSource to loop '{}' on", Describe(), soundName);
        _warned = true;
        return;
    }
    if (!PersistManager::Instance().SoundsEnabled()) {
        if (_started) source->Stop();
        // Cleared so that the loop starts afresh once the switch is on again.
        _started = false;
        return;
    }
    // Started again only when its voice was taken (all voices busy); without an output nothing plays anyway.
    if (_started && (source->IsPlaying() || !Engine::AudioDevice::Current().IsOpen())) return;
    if (_warned) return;
    _started = Start(*source);
    _warned = !_started;
}

bool SoundLoop::Start(Engine::AudioSource& source) {
    const SoundItem* item = SoundManager::Instance().FindSound(soundName);
    // An unknown name, an entry without a clip and a clip without samples are treated alike.
    if (!item || !item->source || !item->source->HasSamples()) {
        Engine::Log::Warning("{}: the sound manager has no playable sound named '{}' to loop", Describe(),
                             soundName);
        return false;
    }
    source.clip = item->source;
    source.loop = true;
    source.Play();
    return true;
}

VELMORA_REGISTER(SoundLoop) {
    type.Base<Engine::ScriptComponent>().Field("soundName", &SoundLoop::soundName);
}

} // namespace Velmora::Managers
