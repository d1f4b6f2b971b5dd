/*
 * Keeps a capped list of particles in world space and moves them on the CPU. Play resets the clock
 * and fires the burst; Simulate then ages and moves what lives, and emits more while playing.
 * SizeAt and ColorAt derive a particle's look from its age alone. The random state is seeded in
 * OnEnable, which must come before any emission.
 */
#include "Platform/Rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Quat.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Runtime/Random.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

VELMORA_REGISTER(ParticleSystem) {
    type.Base<ScriptComponent>()
        .Field("playOnEnable", &ParticleSystem::playOnEnable)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("duration", &ParticleSystem::duration)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("additive", &ParticleSystem::additive)
        .Field("seed", &ParticleSystem::seed)
        .Method<&ParticleSystem::Play>("Play")
        .Method<&ParticleSystem::Stop>("Stop")
        .Method<&ParticleSystem::Emit>("Emit");
}

void ParticleSystem::OnEnable() {
    // Room for the full cap up front, so emitting does not reallocate while maxParticles stays the
    // same.
    _particles.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
    _random = seed != 0 ? static_cast<uint32_t>(seed) : static_cast<uint32_t>(Random::Generator()());
    if (_random == 0) _random = 1; // xorshift never leaves 0
    if (playOnEnable) Play();
}

// Unlike Stop, this removes the living particles at once.
void ParticleSystem::OnDisable() {
    _playing = false;
    _particles.clear();
}

// Particles from an earlier run stay and count towards the cap, so a restart may get less than its
// full burst.
void ParticleSystem::Play() {
    _playing = true;
    _playTime = 0;
    _emissionDebt = 0;
    Emit(burstCount);
}

// Ends emission only; Simulate goes on ageing and moving the particles already out.
void ParticleSystem::Stop() {
    _playing = false;
}

// Position and velocity are fixed in world space at birth, so later moves of the object leave them
// alone. Whatever exceeds the cap is dropped, not postponed.
void ParticleSystem::Emit(int count) {
    const Vec3 origin = transform().Position();
    const Quat rotation = transform().Rotation();
    const size_t capacity = static_cast<size_t>(std::max(maxParticles, 0));
    for (int i = 0; i < count && _particles.size() < capacity; ++i) {
        Particle particle;
        particle.position = origin;
        particle.velocity = rotation * RandomDirection() * speed;
        _particles.push_back(particle);
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0) return;
    // `gravity` is a multiplier: 1 falls at 9.81 per second squared, 0 floats, a negative value
    // rises.
    const Vec3 pull = Vec3{0, -9.81f, 0} * gravity * deltaTime;
    // Retire by swapping with the last: order does not matter for additive or soft sprites.
    for (size_t i = 0; i < _particles.size();) {
        Particle& particle = _particles[i];
        particle.age += deltaTime;
        if (particle.age >= lifetime) {
            particle = _particles.back();
            _particles.pop_back();
            // The index stays put, because the particle swapped in has not been aged yet.
            continue;
        }
        particle.velocity += pull;
        particle.position += particle.velocity * deltaTime;
        ++i;
    }
    // New particles are added after the loop above, so they first move in the next call.
    if (!_playing) return;
    _playTime += deltaTime;
    if (emissionRate > 0) {
        // Carries the fraction between steps: 1.5 due emits 1 and keeps 0.5, and another 1.5 then
        // makes 2.
        _emissionDebt += emissionRate * deltaTime;
        const int due = static_cast<int>(_emissionDebt);
        _emissionDebt -= static_cast<float>(due);
        Emit(due);
    }
    // A duration of 0 or less emits until stopped.
    if (duration > 0 && _playTime >= duration) _playing = false;
}

// Without a lifetime the end value is used, which avoids dividing by zero.
float ParticleSystem::SizeAt(const Particle& particle) const {
    return Scalar::Lerp(startSize, endSize, lifetime > 0 ? particle.age / lifetime : 1.0f);
}

Color ParticleSystem::ColorAt(const Particle& particle) const {
    return Color::Lerp(startColor, endColor, lifetime > 0 ? particle.age / lifetime : 1.0f);
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and the same seed gives the same celebration in every run.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

Vec3 ParticleSystem::RandomDirection() {
    // Uniform over the spherical cap around +Y whose half-angle is spreadAngle.
    const float capCos = std::cos(Scalar::Clamp(spreadAngle, 0.0f, 180.0f) * Scalar::Deg2Rad);
    // Equal steps in height cover equal areas of a sphere, so y is drawn evenly between the cap's
    // rim and 1; an angle of 0 gives straight up, 180 the whole sphere.
    const float y = 1.0f - Random01() * (1.0f - capCos);
    // Rounding could push the difference just below 0, where sqrt would give NaN.
    const float radius = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float azimuth = Random01() * 2.0f * Scalar::Pi;
    return {radius * std::cos(azimuth), y, radius * std::sin(azimuth)};
}

} // namespace Engine
