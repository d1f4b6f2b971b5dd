#include "Framework/Utilities/Extensions/VectorExtensions.h"

#include <gtest/gtest.h>

using Engine::Vec2;
using Engine::Vec3;
using Velmora::Utilities::Extensions::VectorExtensions;

namespace {

// The component edits are constexpr: checked at compile time, each against a vector with distinct components
// so that a swapped component shows.
constexpr Vec3 v3{1, 2, 3};
constexpr Vec2 v2{1, 2};
static_assert(VectorExtensions::XY(v3) == Vec2(1, 2));
static_assert(VectorExtensions::WithX(v3, 9) == Vec3(9, 2, 3));
static_assert(VectorExtensions::WithY(v3, 9) == Vec3(1, 9, 3));
static_assert(VectorExtensions::WithZ(v3, 9) == Vec3(1, 2, 9));
static_assert(VectorExtensions::WithX(v2, 9) == Vec2(9, 2));
static_assert(VectorExtensions::WithY(v2, 9) == Vec2(1, 9));
static_assert(VectorExtensions::WithZ(v2, 3) == Vec3(1, 2, 3));
static_assert(VectorExtensions::WithAddX(v3, 10) == Vec3(11, 2, 3));
static_assert(VectorExtensions::WithAddY(v3, 10) == Vec3(1, 12, 3));
static_assert(VectorExtensions::WithAddZ(v3, 10) == Vec3(1, 2, 13));
static_assert(VectorExtensions::WithAddX(v2, 10) == Vec2(11, 2));
static_assert(VectorExtensions::WithAddY(v2, 10) == Vec2(1, 12));

TEST(VectorExtensionsTest, NearestPointOnAxisNormalisesUnlessToldTheDirectionIsAlready) {
    EXPECT_TRUE(Vec3::Approximately(VectorExtensions::NearestPointOnAxis({0, 2, 0}, {3, 4, 5}), {0, 4, 0}));
    // Taken as given, the length-2 direction scales the result by 4.
    EXPECT_TRUE(
        Vec3::Approximately(VectorExtensions::NearestPointOnAxis({0, 2, 0}, {3, 4, 5}, true), {0, 16, 0}));
    // Too short to have a direction: the origin.
    EXPECT_EQ(VectorExtensions::NearestPointOnAxis({0, 1e-6f, 0}, {3, 4, 5}), Vec3(0, 0, 0));
}

TEST(VectorExtensionsTest, NearestPointOnLineProjectsRelativeToThePointOnTheLine) {
    EXPECT_TRUE(Vec3::Approximately(VectorExtensions::NearestPointOnLine({1, 0, 0}, {5, 3, 0}, {0, 1, 0}),
                                    {5, 1, 0}));
    EXPECT_TRUE(Vec3::Approximately(
        VectorExtensions::NearestPointOnLine({0, 0, 3}, {5, 3, 7}, {1, 1, 1}, false), {1, 1, 7}));
}

} // namespace
