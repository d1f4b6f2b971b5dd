#pragma once
// Counts heap allocations made through the global operator new of this program, so a benchmark can report how
// many its measured loop made. Linking AllocationCounter.cpp replaces the global operator new and delete.
#include <cstddef>

class AllocationCounter {
public:
    AllocationCounter() = delete;

    // Allocations since the program started; take the difference around the code to measure.
    static std::size_t Count();
};
