#pragma once
// Shakes the camera rig on its own object: a shake raises the rig's noise gains at once and lets both fall
// linearly to exactly 0 over its length, on game time. One per scene: unlike the managers it goes with its
// scene, and the next scene's own instance takes over.
//   {"type": "VirtualCamera", ...}, {"type": "CameraShake"}
#include "Framework/Singletons/Singleton.h"
#include "Platform/Animation/VirtualCamera.h"
#include "Platform/Objects/Ref.h"

namespace Game::Scripts::Play {

class CameraShake : public Velmora::Utilities::Singleton<CameraShake> {
public:
    // Sets the gains to `intensity` (amplitude) and `frequency` at once and lets them fall over `time`
    // seconds; a shake of no length keeps them raised. A new shake restarts from its own values.
    void ShakeCamera(float frequency, float intensity, float time);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::VirtualCamera> _virtualCamera;
    float _shakeTimer = 0;
    float _shakeTimerTotal = 0;
    float _startingIntensity = 0;
    float _startingFrequency = 0;
};

} // namespace Game::Scripts::Play
