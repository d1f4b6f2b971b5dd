#pragma once
// Uniform numbers from a generator whose sequence the standard fixes, mapped by our own arithmetic (the
// library's distributions differ between implementations), so generated levels are the same everywhere.
#include <cstdint>
#include <random>

namespace Velmora::LevelGen {

class Dice {
public:
    explicit Dice(uint32_t seed) : _engine(seed) {}
    float Between(float low, float high) {
        return low + (high - low) * static_cast<float>(_engine() >> 8) * (1.0f / 16777216.0f);
    }

private:
    std::mt19937 _engine;
};

} // namespace Velmora::LevelGen
