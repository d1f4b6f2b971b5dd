/*
 * Checks that quoting keeps short values whole and shortens long ones in the middle without
 * splitting a UTF-8 character.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Log/QuotedText.h"

using namespace Engine;

TEST(QuotedText, ShortValuesAreQuotedWhole) {
    // Exactly at the limit, which still counts as short.
    const std::string longest(QuotedText::MaxBytes, 'a');
    EXPECT_EQ(QuotedText::Of(longest), longest);
    EXPECT_EQ(QuotedText::Of(""), "");
}

TEST(QuotedText, LongValuesKeepHeadAndTailAndCountTheRest) {
    const std::string value = "HEAD" + std::string(100000, 'x') + "TAIL";
    const std::string quoted = QuotedText::Of(value);
    // The extra 40 bytes leave room for the marker text.
    EXPECT_LE(quoted.size(), QuotedText::MaxBytes + 40);
    EXPECT_EQ(quoted.rfind("HEAD", 0), 0u);
    EXPECT_EQ(quoted.substr(quoted.size() - 4), "TAIL");
    // The value has 100008 bytes, so 180 of them are kept.
    EXPECT_NE(quoted.find("[... 99828 bytes left out ...]"), std::string::npos) << quoted;
}

TEST(QuotedText, NeverCutsACharacterInTwo) {
    // Two-byte characters at every offset, so both cuts land inside one unless they move to a boundary.
    std::string value;
    for (int i = 0; i < 300; ++i)
        value += "\xC3\xA9";
    // The leading "a" moves each character from an even to an odd offset.
    for (std::string shifted : {value, "a" + value}) {
        const std::string quoted = QuotedText::Of(shifted);
        const std::size_t marker = quoted.find("[...");
        ASSERT_NE(marker, std::string::npos);
        const std::size_t after = quoted.find("...]") + 4;
        EXPECT_NE(static_cast<unsigned char>(quoted[marker - 1]), 0xC3u) << "a lead byte lost its partner";
        // UTF-8 continuation bytes have 10 as their top two bits.
        EXPECT_NE(static_cast<unsigned char>(quoted[after]) & 0xC0, 0x80u) << "the tail starts mid-character";
    }
}
