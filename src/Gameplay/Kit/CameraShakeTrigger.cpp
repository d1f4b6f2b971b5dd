/*
 * Hands three values set in content to the scene's CameraShake through a method without arguments.
 */
#include "Gameplay/Kit/CameraShakeTrigger.h"

#include "Gameplay/Kit/CameraShake.h"
#include "Platform/Content/Reflection.h"

namespace Game::Scripts::Play {

void CameraShakeTrigger::Shake() {
    // Frequency goes before intensity; both are floats, so a swap would still compile.
    CameraShake::Instance().ShakeCamera(frequency, intensity, time);
}

VELMORA_REGISTER(CameraShakeTrigger) {
    type.Base<Engine::ScriptComponent>()
        .Field("frequency", &CameraShakeTrigger::frequency)
        .Field("intensity", &CameraShakeTrigger::intensity)
        .Field("time", &CameraShakeTrigger::time)
        .Method<&CameraShakeTrigger::Shake>("Shake");
}

} // namespace Game::Scripts::Play
