#pragma once
#include <cstdint>

namespace Engine {

// Index plus generation; index 0 stays free so that a zeroed id means none.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool IsNone() const { return index == 0; }
    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

} // namespace Engine
