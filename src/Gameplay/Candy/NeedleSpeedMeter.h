#pragma once
// Measures how fast the needle moves, in world units per second of game time, smoothed, into a shared
// variable: the lick sound's volume follows it through the mixer. It reads 0 while the needle is hidden,
// while the game is paused, and once the meter goes away, so no sound is left scraping.
#include "Framework/Variables/FloatVariable.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

class NeedleSpeedMeter : public Engine::ScriptComponent {
public:
    Engine::Ref<Engine::Transform> needle;
    Engine::Ref<Velmora::VariablesReferences::FloatVariable> speed;
    // Seconds over which a change of speed is followed; short enough that a stop is heard at once.
    float smoothing = 0.06f;

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    Engine::Vec3 _last;
    bool _hasLast = false;
    float _speed = 0;
};
