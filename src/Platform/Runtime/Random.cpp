/*
 * Draws every value from one generator, so results depend on the seed and on the order of calls:
 * an extra draw anywhere shifts all that follow.
 */
#include "Platform/Runtime/Random.h"

namespace Engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator;
    return generator;
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

float Random::Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator());
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
    // Also avoids handing the distribution a reversed range, which is undefined. Its upper bound
    // is inclusive, hence the minus 1: Range(0, 3) gives 0, 1 or 2.
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Generator());
}

Vec2 Random::InsideUnitCircle() {
    // Rejection keeps the distribution uniform; on average fewer than 1.3 draws.
    while (true) {
        Vec2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (point.SqrLength() <= 1.0f) return point;
    }
}

Vec3 Random::InsideUnitSphere() {
    // The ball fills about 52% of its cube, so this takes about 1.9 tries on average.
    while (true) {
        Vec3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (point.SqrLength() <= 1.0f) return point;
    }
}

} // namespace Engine
