#pragma once
// Starts a shake of the scene's CameraShake from a response list (a unit's damage response, say), which can
// only call methods of at most one argument.
//   {"type": "CameraShakeTrigger", "id": 9, "fields": {"frequency": 2, "intensity": 1.5, "time": 0.4}}
//   "damageEvent": [{"target": {"ref": 9}, "method": "Shake"}]
#include "Platform/Scene/ScriptComponent.h"

namespace Game::Scripts::Play {

class CameraShakeTrigger : public Engine::ScriptComponent {
public:
    float frequency = 1;
    float intensity = 1;
    // Seconds.
    float time = 0.5f;

    void Shake();
};

} // namespace Game::Scripts::Play
