// Particles: bursts and continuous emission, lifetime, the pool limit, change over life, and the pause.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/Runtime/Random.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Checks particle counts, looks and motion in a world without a display, by advancing time and
// looking at the live particles. Make sets up a system on an inactive object and then activates
// it, which starts emission and fires the burst at once, so tests can count particles straight
// after it. Some tests then let the world's clock run, while the one about age steps a single
// particle by hand.
class ParticleSystemTest : public Testing::HeadlessWorld {
protected:
    ParticleSystem& Make(int burst, float rate, float lifetime, int capacity = 256, int seed = 1) {
        Ref<SceneObject> object = SceneObject::Create("Sparkles");
        // Inactive while the fields are set, since activation is what uses the burst, capacity and
        // seed.
        object->SetActive(false);
        Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
        system->burstCount = burst;
        system->emissionRate = rate;
        system->lifetime = lifetime;
        system->maxParticles = capacity;
        system->seed = seed;
        object->SetActive(true);
        return *system;
    }
};

TEST_F(ParticleSystemTest, ABurstLivesForItsLifetimeThenTheSystemIsDone) {
    ParticleSystem& system = Make(20, 0, 0.5f);
    EXPECT_EQ(system.ParticleCount(), 20);
    // Stops new emission but leaves the living particles, which are still there at 0.4 s and gone
    // at 0.6 s, either side of the 0.5 s lifetime.
    system.Stop();
    RunSeconds(0.4f);
    EXPECT_EQ(system.ParticleCount(), 20);
    RunSeconds(0.2f);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, ContinuousEmissionKeepsItsRateAndThePoolCapsIt) {
    ParticleSystem& steady = Make(0, 30, 10);
    RunSeconds(1);
    // No particle reaches its 10 s lifetime, so 30 a second gives about 30. One more or less
    // allows for where the frames fall.
    EXPECT_NEAR(steady.ParticleCount(), 30, 1);
    // The burst of 50 is cut to the pool's 40, and with nothing expiring the pool stays full.
    ParticleSystem& capped = Make(50, 100, 10, 40);
    EXPECT_EQ(capped.ParticleCount(), 40);
    RunSeconds(1);
    EXPECT_EQ(capped.ParticleCount(), 40);
}

// A seed repeats its burst in every session; seed 0 takes its seed from the shared generator, so it differs
// between sessions yet repeats under the same Engine::Random seed (a replay).
TEST_F(ParticleSystemTest, BurstsRepeatWithTheirSeed) {
    auto burst = [&](int seed, uint32_t sharedSeed) {
        // Has to come before Make, which already fires the burst.
        Random::Seed(sharedSeed);
        std::vector<Vec3> velocities;
        for (const ParticleSystem::Particle& particle : Make(5, 0, 1, 256, seed).Particles())
            velocities.push_back(particle.velocity);
        return velocities;
    };
    EXPECT_EQ(burst(3, 1), burst(3, 2));
    EXPECT_NE(burst(3, 1), burst(4, 1));
    EXPECT_EQ(burst(0, 7), burst(0, 7));
    EXPECT_NE(burst(0, 7), burst(0, 8));
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheParticlesAge) {
    ParticleSystem& system = Make(1, 0, 2);
    system.startSize = 1, system.endSize = 0;
    system.startColor = {1, 1, 1, 1}, system.endColor = {1, 0, 0, 0};
    system.speed = 2, system.spreadAngle = 0;
    // Removes the particle Make emitted under the earlier settings, so the one examined below was
    // born with the new ones.
    system.Clear();
    system.Emit(1);
    // A quarter of the 2 s life: size and alpha fall from 1 to 0.75, and speed 2 carries the
    // particle 1 unit.
    system.Simulate(0.5f);
    const ParticleSystem::Particle& particle = system.Particles().front();
    EXPECT_FLOAT_EQ(system.SizeAt(particle), 0.75f);
    EXPECT_FLOAT_EQ(system.ColorAt(particle).a, 0.75f);
    // Straight up along the object's up at `speed`.
    EXPECT_TRUE(Vec3::Approximately(particle.position, {0, 1, 0}, 1e-4f)) << particle.position.ToString();
}

TEST_F(ParticleSystemTest, PausingFreezesParticles) {
    ParticleSystem& system = Make(5, 0, 1);
    Time::SetTimeScale(0);
    // Twice the lifetime, so the particles would be gone if they aged during the pause.
    RunSeconds(2);
    EXPECT_EQ(system.ParticleCount(), 5);
    // The time scale is global state, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(ParticleSystemTest, DeactivatingClearsTheParticles) {
    ParticleSystem& system = Make(5, 10, 1);
    system.sceneObject().SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

} // namespace
