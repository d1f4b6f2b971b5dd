#pragma once
// Plays a sound of the sound manager's list over and over on the audio source of its own scene object while
// the sound switch is on, and stops it while the switch is off. What it sounds like from moment to moment is
// up to the source's mixer group (a parameter driven by the game, say). A name the list does not have is a
// warning, once.
#include <string>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Velmora::Managers {

class SoundLoop : public Engine::ScriptComponent {
public:
    std::string soundName;

protected:
    void OnFrame() override;

private:
    bool Start(Engine::AudioSource& source);

    bool _warned = false;
    bool _started = false;
};

} // namespace Velmora::Managers
