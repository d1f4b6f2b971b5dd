#pragma once
// The one shared pseudo-random generator of the engine and the game: shakes, noise seeds, random picks. A
// single seedable source means one Seed() call makes a whole run repeatable (tests, bots, replays).
#include <cstdint>
#include <random>

#include "Platform/Math/Vec2.h"
#include "Platform/Math/Vec3.h"

namespace Engine {

class Random {
public:
    // Restarts the sequence; the generator starts seeded with 5489 (the standard default).
    static void Seed(uint32_t seed);
    // Uniform in [0, 1).
    static float Value();
    // Uniform in [min, max); the bounds may come in either order.
    static float Range(float min, float max);
    // Uniform in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform inside the unit disc and the unit ball.
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();
    static std::mt19937& Generator();
};

} // namespace Engine
