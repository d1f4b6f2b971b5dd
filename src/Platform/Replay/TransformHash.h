#pragma once
// A determinism check: one number over every scene object's name, active flag and local transform (exact
// float bits), in hierarchy order, across the active and the kept scene. Two runs that played the same
// frames the same way give the same number; the smallest divergence anywhere changes it.
#include <cstdint>

namespace Engine {

class World;

class TransformHash {
public:
    TransformHash() = delete;
    static std::uint64_t Of(const World& world);
};

} // namespace Engine
