// The checksum every file of ours ends with: zlib's CRC-32, in one call or piece by piece.
#include <gtest/gtest.h>

#include "Platform/Storage/Crc32.h"

using Engine::Crc32;

namespace {

TEST(Crc32Test, MatchesTheStandardCheckValueInOneCallOrInPieces) {
    EXPECT_EQ(Crc32::Of("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32::Of(""), 0u);
    Crc32 running;
    running.Add("1234");
    running.Add("");
    running.Add("56789");
    EXPECT_EQ(running.Value(), 0xCBF43926u);
}

} // namespace
