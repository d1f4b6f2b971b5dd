#pragma once
// The number a level index is shown as, counted from 1. Widened so that the largest index still reads right.
#include <cstdint>
#include <string>

namespace Game::Scripts::UI {

inline std::string LevelNumber(int levelIndex, int offset = 1) {
    return std::to_string(static_cast<std::int64_t>(levelIndex) + offset);
}

} // namespace Game::Scripts::UI
