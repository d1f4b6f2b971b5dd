#include "Platform/Runtime/Random.h"

namespace Engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

float Random::Value() {
    // 24 random bits give every float step of [0, 1] with both ends reachable.
    constexpr uint32_t steps = (1u << 24) - 1;
    return static_cast<float>(Generator()() & steps) / static_cast<float>(steps);
}

} // namespace Engine
