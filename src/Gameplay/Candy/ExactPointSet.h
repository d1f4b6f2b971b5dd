#pragma once
// A set of points compared exactly, as the outline's "already listed" test demands: +0 equals -0, NaN
// equals nothing. Shared by the sampler and the licked outline, which must agree on what a duplicate is.
#include <cstdint>
#include <cstring>
#include <memory_resource>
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
// The same on memory given by the user, such as one block for a set that is filled once and dropped whole.
using PooledExactPointSet = std::pmr::unordered_set<Engine::Vec3, ExactPointHash, ExactlyEqualPoints>;
