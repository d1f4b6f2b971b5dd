#pragma once
// Sparkles and celebrations: camera-facing soft discs that fly out from the object, live for `lifetime`
// seconds and change size and colour over their life. A burst emits `burstCount` at once when the system
// plays; `emissionRate` keeps emitting per second while it plays (for `duration` seconds, 0 meaning until
// stopped). Particles live in world space, so moving the emitter leaves a trail. The pool holds
// `maxParticles`, allocated when the component is enabled; a full pool drops new particles.
#include <cstdint>
#include <vector>

#include "Platform/Math/Color.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {

class ParticleSystem : public ScriptComponent {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
    };

    bool playOnEnable = true;
    int burstCount = 30;
    float emissionRate = 0;
    float duration = 0;
    int maxParticles = 256;
    float lifetime = 1;
    float speed = 3;
    // Half-angle of the cone around the object's up that particles leave in; 180 sends them everywhere.
    float spreadAngle = 45;
    // Multiple of gravity pulling the particles down.
    float gravity = 0;
    float startSize = 0.25f;
    float endSize = 0;
    Color startColor{1, 0.9f, 0.4f, 1};
    Color endColor{1, 0.4f, 0.8f, 0};
    // Adds light (sparkles) instead of blending over what is behind.
    bool additive = true;
    // Each enabling restarts the particles' own generator from this seed, so the same content gives the same
    // burst; 0 draws the seed from Engine::Random instead (different in every session, repeated by a replay).
    int seed = 1;

    void Play();
    void Stop();
    void Emit(int count);
    void Clear() { _particles.clear(); }
    bool IsPlaying() const { return _playing; }
    // Playing or still showing particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    float SizeAt(const Particle& particle) const;
    Color ColorAt(const Particle& particle) const;

    // Advances by `deltaTime` seconds: ages, moves and retires particles, then emits. Runs in OnFrame with
    // the game's delta time, so pausing freezes the particles.
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override { Simulate(Time::DeltaTime()); }

private:
    float Random01();
    Vec3 RandomDirection();

    std::vector<Particle> _particles;
    bool _playing = false;
    float _playTime = 0;
    float _emissionDebt = 0;
    uint32_t _random = 1;
};

} // namespace Engine
