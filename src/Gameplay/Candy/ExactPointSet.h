#pragma once
// A set of points compared exactly, as the outline's "already listed" test demands: +0 equals -0, NaN
// equals nothing. Shared by the sampler and the licked outline, which must agree on what a duplicate is.
#include <cstdint>
#include <cstring>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
#include <unordered_set>

#include "Platform/Math/Vec3.h"

struct ExactlyEqualPoints {
    bool operator()(const Engine::Vec3& a, const Engine::Vec3& b) const {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
};

struct ExactPointHash {
    static uint32_t Bits(float value) {
        if (value == 0.0f) value = 0.0f; // -0 hashes as +0, since they are equal
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    size_t operator()(const Engine::Vec3& p) const {
        size_t hash = Bits(p.x);
        hash = hash * 0x9E3779B97F4A7C15ull ^ Bits(p.y);
        hash = hash * 0x9E3779B97F4A7C15ull ^ Bits(p.z);
        return hash;
    }
};

using ExactPointSet = std::unordered_set<Engine::Vec3, ExactPointHash, ExactlyEqualPoints>;
// The same on one block of memory, for a set that is filled once and dropped whole: its nodes cost no
// allocation each. The page's standard library has no memory resources; there it is the plain set.
class PooledExactPointSet {
public:
#if __has_include(<memory_resource>)
    explicit PooledExactPointSet(size_t expected) : _block(expected * 48 + 1024), _set(&_block) {
        _set.reserve(expected);
    }
#else
    explicit PooledExactPointSet(size_t expected) { _set.reserve(expected); }
#endif
    bool Insert(const Engine::Vec3& point) { return _set.insert(point).second; }

private:
#if __has_include(<memory_resource>)
    std::pmr::monotonic_buffer_resource _block;
    std::pmr::unordered_set<Engine::Vec3, ExactPointHash, ExactlyEqualPoints> _set;
#else
    ExactPointSet _set;
#endif
};
