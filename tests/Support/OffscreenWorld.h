#pragma once
// A headless world with one offscreen GL context (SDL's offscreen driver, Mesa through EGL) for the whole
// test suite, for tests that check rendered pixels. Where no context can be made, each test skips and says
// why.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Backends/Sdl/GlContext.h"
#include "Platform/Math/Color.h"
#include "Support/HeadlessWorld.h"

namespace Engine::Testing {

template <int SurfaceWidth, int SurfaceHeight> class OffscreenWorld : public HeadlessWorld {
public:
    static constexpr int Width = SurfaceWidth, Height = SurfaceHeight;

protected:
    static void SetUpTestSuite() {
        GlContext::Options options;
        options.offscreen = true;
        options.width = Width;
        options.height = Height;
        context = GlContext::Create(options, &contextError);
    }
    static void TearDownTestSuite() { context.reset(); }
    // Call first in SetUp: skips the test when there is no context.
    void RequireContext() {
        if (!context) GTEST_SKIP() << "no offscreen GL context could be made here: " << contextError;
    }

    static inline std::unique_ptr<GlContext> context;
    static inline std::string contextError;
};

// Rasterisers differ by a few levels per channel; compare colours with that much room.
inline ::testing::AssertionResult NearColor(Color actual, Color expected, float tolerance = 0.04f) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
    return ::testing::AssertionSuccess();
}

} // namespace Engine::Testing
