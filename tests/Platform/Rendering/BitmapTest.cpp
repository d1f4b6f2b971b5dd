// A pixel read from a bitmap of any channel count: one channel is coverage (white with that alpha), two are
// grey and alpha, three opaque colour, four colour and alpha, and the last pixel reads no byte past the image.
#include <gtest/gtest.h>

#include "Platform/Rendering/Bitmap.h"
#include "Support/CaseName.h"

using namespace Engine;

namespace {

struct ChannelCase {
    std::string name;
    int channels;
    std::vector<uint8_t> lastPixel;
    Color expected;
};

class BitmapChannels : public testing::TestWithParam<ChannelCase> {};

TEST_P(BitmapChannels, TheLastPixelReadsAsItsKindOfImage) {
    const ChannelCase& row = GetParam();
    Bitmap image(2, 2, row.channels);
    for (size_t i = 0; i < row.lastPixel.size(); ++i)
        image.pixels[image.pixels.size() - row.lastPixel.size() + i] = row.lastPixel[i];
    const Color read = image.At(1, 1);
    EXPECT_NEAR(read.r, row.expected.r, 1e-6f);
    EXPECT_NEAR(read.g, row.expected.g, 1e-6f);
    EXPECT_NEAR(read.b, row.expected.b, 1e-6f);
    EXPECT_NEAR(read.a, row.expected.a, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BitmapChannels,
                         testing::Values(ChannelCase{"coverage", 1, {51}, {1, 1, 1, 0.2f}},
                                         ChannelCase{"grey and alpha", 2, {255, 102}, {1, 1, 1, 0.4f}},
                                         ChannelCase{"opaque colour", 3, {255, 0, 51}, {1, 0, 0.2f, 1}},
                                         ChannelCase{"colour and alpha", 4, {0, 255, 0, 51}, {0, 1, 0, 0.2f}}),
                         [](const auto& info) { return Testing::CaseName(info.param.name); });

} // namespace
