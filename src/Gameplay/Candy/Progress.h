#pragma once
// The candy's stage: what the candy controller does with a held finger.
#include <cstdint>

enum class Progress : int32_t { lick = 0, crack = 1, end = 2 };
