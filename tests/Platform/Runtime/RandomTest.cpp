// The shared generator: repeatable from a seed, inside its ranges.
#include <gtest/gtest.h>

#include "Platform/Runtime/Random.h"

using namespace Engine;

namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random::Seed(7);
    const float a = Random::Value();
    const int b = Random::Range(0, 1000);
    // Both calls draw from one shared state, so the same draws must follow in the same order after
    // reseeding.
    Random::Seed(7);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(RandomTest, DrawsStayInTheirRanges) {
    Random::Seed(1);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(5.0f, -5.0f); // bounds in either order
        EXPECT_TRUE(f >= -5 && f < 5) << f;
        // The upper bound is excluded: only 3, 4 and 5 may come.
        const int n = Random::Range(3, 6);
        EXPECT_TRUE(n >= 3 && n < 6) << n;
        EXPECT_LE(Random::InsideUnitSphere().Length(), 1.0f);
        EXPECT_LE(Random::InsideUnitCircle().Length(), 1.0f);
    }
    EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its minimum";
    // Integer bounds in reverse order count as empty and give the first argument, unlike the float
    // overload above.
    EXPECT_EQ(Random::Range(4, 2), 4);
}

} // namespace
