/*
 * Keeps a shake's starting gains and a countdown; each frame scales the gains by the share of time
 * left until the countdown runs out.
 */
#include "Gameplay/Kit/CameraShake.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Runtime/Time.h"

namespace Game::Scripts::Play {

void CameraShake::OnCreate() {
    dontDestroy = false;
    Singleton<CameraShake>::OnCreate();
    _virtualCamera = GetComponent<Engine::VirtualCamera>();
}

void CameraShake::ShakeCamera(float frequency, float intensity, float time) {
    _virtualCamera->SetAmplitudeGain(intensity);
    _virtualCamera->SetFrequencyGain(frequency);
    _startingIntensity = intensity;
    _startingFrequency = frequency;
    _shakeTimer = _shakeTimerTotal = time;
}

void CameraShake::OnFrame() {
    // This also keeps a shake of zero length from reaching the division below.
    if (_shakeTimer <= 0) return;
    _shakeTimer -= Engine::Time::DeltaTime();
    // With 0.5 of 2 seconds left this is 0.25. The clamp turns a timer that fell below 0 into
    // exactly 0.
    const float remaining = 1 - Engine::Scalar::Clamp01(1 - _shakeTimer / _shakeTimerTotal);
    _virtualCamera->SetAmplitudeGain(_startingIntensity * remaining);
    _virtualCamera->SetFrequencyGain(_startingFrequency * remaining);
}

VELMORA_REGISTER(CameraShake) {
    type.Base<Engine::ScriptComponent>();
}

} // namespace Game::Scripts::Play
