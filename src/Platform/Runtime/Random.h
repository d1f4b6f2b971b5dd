#pragma once
// The engine's shared pseudo-random generator: one seedable stream for the whole run, so that seeding it
// makes every draw of the game repeatable. Main thread only.
#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    // Restarts the shared stream; until the first call it is seeded from the system's entropy source.
    static void Seed(uint32_t seed);
    static std::mt19937& Generator();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [min, max] (the bounds may come in either order).
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
};

} // namespace Engine
