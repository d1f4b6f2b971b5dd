/*
 * Checks a linear remap from one range to another with a table of inputs, including values outside
 * the range and ranges of zero or negative width.
 */
#include "Framework/Utilities/Helpers.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

using Velmora::Utilities::Helpers;

namespace {

struct MapCase {
    const char* description;
    float u, xmin, xmax, ymin, ymax;
    float expected;
};

TEST(HelpersTest, MapIsLinearUnclampedAndRefusesEmptyOrReversedInputRanges) {
    // The range is one denormal wide: a guard that compares with an epsilon would return u here,
    // and multiplying by 1/tiny would overflow.
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<MapCase> cases = {
        {"inside the range", 5, 0, 10, 100, 200, 150},
        {"outside extrapolates", 15, 0, 10, 100, 200, 250},
        {"below extrapolates", -5, 0, 10, 100, 200, 50},
        {"reversed input range gives u", 5, 10, 0, 100, 200, 5},
        {"empty input range gives u", 7, 3, 3, 0, 1, 7},
        {"reversed output range maps in reverse", 2.5f, 0, 10, 200, 100, 175},
        {"the smallest positive range still maps", tiny, 0, tiny, 0, 100, 100},
    };
    for (const MapCase& c : cases)
        EXPECT_FLOAT_EQ(Helpers::Map(c.u, c.xmin, c.xmax, c.ymin, c.ymax), c.expected) << c.description;
    // Fails the build if Map stops being usable in constant expressions.
    static_assert(Helpers::Map(5, 0, 10, 100, 200) == 150);
}

} // namespace
