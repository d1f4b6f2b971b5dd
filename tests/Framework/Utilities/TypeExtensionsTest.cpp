/*
 * Checks conversion of numbers and text to enumerations, the listing of declared values, and type
 * names with their namespaces. The probe enumerations differ in underlying type and in whether
 * they are declared through VELMORA_ENUM, since names and listed values come from that declaration
 * while the numeric range comes from the underlying type.
 */
#include "Framework/Utilities/Extensions/TypeExtensions.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Utilities/Bitwise.h"
#include "Platform/Content/Reflection.h"

using Velmora::Utilities::Extensions::TypeExtensions;

namespace TypeProbe {

enum class Outcome { Lost = 0, Won = 1 };
VELMORA_ENUM(Outcome, {{"Lost", 0}, {"Won", 1}});

// Declared out of numeric order: Values keeps the declaration order.
enum class Lane : uint8_t { Left = 0, Middle = 5, Right = 2 };
VELMORA_ENUM(Lane, {{"Middle", 5}, {"Left", 0}, {"Right", 2}});

// Deliberately without VELMORA_ENUM: numbers still convert, but Values has nothing to list.
enum class Undeclared { A, B };

} // namespace TypeProbe

namespace {

using TypeProbe::Lane;
using TypeProbe::Outcome;

TEST(TypeExtensionsTest, ToEnumTakesMemberNamesAndAnyNumberInRange) {
    EXPECT_EQ(TypeExtensions::ToEnum<Outcome>(1), Outcome::Won);
    EXPECT_EQ(TypeExtensions::ToEnum<Outcome>(2), static_cast<Outcome>(2)); // numbered 0 and 1: 2 is unnamed
    EXPECT_EQ(TypeExtensions::ToEnum<Outcome>(-7), static_cast<Outcome>(-7));
    EXPECT_EQ(TypeExtensions::ToEnum<Outcome>("Won"), Outcome::Won);
    EXPECT_EQ(TypeExtensions::ToEnum<Outcome>("0"), Outcome::Lost);
    EXPECT_EQ(TypeExtensions::ToEnum<Outcome>("+1"), Outcome::Won);
    // The largest uint8_t still converts, though no member has that value.
    EXPECT_EQ(TypeExtensions::ToEnum<Lane>("255"), static_cast<Lane>(255));
    EXPECT_EQ(TypeExtensions::ToEnum<TypeProbe::Undeclared>(1), TypeProbe::Undeclared::B);
}

TEST(TypeExtensionsTest, ToEnumRefusesOtherTextNamingTheTextAndTheEnumeration) {
    // Turns the outcome into text: the exception's message, or "no error" if the conversion went
    // through, so a missing throw fails the comparison. Exceptions of another type are not caught
    // here.
    auto messageOf = [](auto convert) {
        try {
            convert();
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageOf([] { TypeExtensions::ToEnum<Outcome>("won"); }),
              "'won' is neither a member name nor a number of TypeProbe::Outcome");
    // Signs need digits after them, and spaces, trailing letters and fractions are refused rather
    // than partly read.
    for (const char* text : {"", "-", "+-1", "1x", " 1", "1.0"})
        EXPECT_EQ(messageOf([&] { TypeExtensions::ToEnum<Outcome>(text); }),
                  "'" + std::string(text) + "' is neither a member name nor a number of TypeProbe::Outcome");
    // One past each end of uint8_t, whose range is 0 to 255; a plain cast would wrap 256 to 0,
    // which is Left.
    EXPECT_EQ(messageOf([] { TypeExtensions::ToEnum<Lane>(256); }),
              "'256' is out of the range of TypeProbe::Lane");
    EXPECT_EQ(messageOf([] { TypeExtensions::ToEnum<Lane>(-1); }),
              "'-1' is out of the range of TypeProbe::Lane");
    // Well-formed digits too large for int get the range message, not the one for unreadable text.
    EXPECT_EQ(messageOf([] { TypeExtensions::ToEnum<Outcome>("99999999999"); }),
              "'99999999999' is out of the range of TypeProbe::Outcome");
}

TEST(TypeExtensionsTest, ValuesAreTheDeclaredValuesInDeclarationOrder) {
    // Sorting by number would give Left, Right, Middle (0, 2, 5) instead.
    EXPECT_EQ(TypeExtensions::Values<Lane>(), (std::vector<Lane>{Lane::Middle, Lane::Left, Lane::Right}));
    EXPECT_TRUE(TypeExtensions::Values<TypeProbe::Undeclared>().empty());
}

TEST(TypeExtensionsTest, FullNameKeepsTheNamespaces) {
    EXPECT_EQ(TypeExtensions::FullName<Velmora::Utilities::Bitwise>(), "Velmora::Utilities::Bitwise");
    EXPECT_EQ(TypeExtensions::FullName<int>(), "int");
}

} // namespace
