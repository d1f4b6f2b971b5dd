/*
 * Checks ray construction and stepping, and colour blending, arithmetic and text output.
 */
#include "MathExpect.h"

#include "Platform/Math/Color.h"
#include "Platform/Math/Ray3.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Ray3, NormalisesDirectionAndWalksAlongIt) {
    const Ray3 ray({1, 2, 3}, {0, 0, 10});
    EXPECT_EQ(ray.direction, Vec3::Forward());
    // The step is in units of length, 3 + 2.5 = 5.5, and not in multiples of the given direction.
    EXPECT_EQ(ray.GetPoint(2.5f), Vec3(1, 2, 5.5f));
    // A zero direction stays zero instead of becoming NaN.
    EXPECT_EQ(Ray3({0, 0, 0}, Vec3::Zero()).direction, Vec3::Zero());
}

TEST(Color, LerpClampsAndOperatorsWorkPerChannel) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 4.0f), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::Red(), -1.0f), Color::Clear());
    static_assert(Color::White() * Color::Red() == Color::Red());
    // Alpha is added like the other channels and nothing is clamped, hence 2.
    static_assert(Color::Red() + Color::Green() == Color(1, 1, 0, 2));
    static_assert(Color::White() * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
    static_assert(Color::Red().WithAlpha(0) != Color::Red());
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
}

} // namespace
} // namespace Engine
