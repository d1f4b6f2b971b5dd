// The factory's choice: each kind of request gets its own row's backend, and a backend that shows a picture
// comes with its surface. Windows are asked for on a video driver that does not exist, so no test opens one.
#include <cstdlib>
#include <ostream>

#include <gtest/gtest.h>

#include "Platform/Backends/BackendFactory.h"
#include "Platform/Backends/SurfaceBackend.h"
#include "Support/CaseName.h"

using namespace Engine;

namespace {

struct Choice {
    const char* name;
    bool window;
    bool picture;
    friend void PrintTo(const Choice& choice, std::ostream* out) {
        *out << choice.name << (choice.picture ? " with a picture" : "");
    }
};

class BackendChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(BackendChoice, TheRowThatServesTheRequestMakesItsBackend) {
    const Choice& choice = GetParam();
    BackendRequest request;
    request.window = choice.window;
    request.picture = choice.picture;
    request.width = 64;
    request.height = 32;
    if (choice.window) setenv("SDL_VIDEODRIVER", "none-such", 1);
    MadeBackend made = BackendFactory::Create(request);
    if (choice.window) unsetenv("SDL_VIDEODRIVER");

    EXPECT_STREQ(made.name, choice.name);
    EXPECT_EQ(made.runLoop, &PlayerLoop::Run);
    if (choice.window) {
        EXPECT_EQ(made.backend, nullptr);
        EXPECT_NE(made.error.find("cannot start SDL video"), std::string::npos) << made.error;
        return;
    }
    if (!made.backend) GTEST_SKIP() << "no " << choice.name << " backend here: " << made.error;
    EXPECT_EQ(made.surface != nullptr, choice.picture);
    if (made.surface) {
        EXPECT_EQ(static_cast<Backend*>(made.surface), made.backend.get());
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, BackendChoice,
                         ::testing::Values(Choice{"window", true, false}, Choice{"window", true, true},
                                           Choice{"offscreen", false, true},
                                           Choice{"headless", false, false}),
                         [](const auto& info) {
                             return Testing::CaseName(std::string(info.param.name) +
                                                      (info.param.picture ? " with a picture" : ""));
                         });

// Frame time and touch reach the backend made, offscreen as headless.
TEST(BackendFactory, AFixedStepAndTouchSupportFollowTheRequest) {
    for (const bool picture : {false, true}) {
        BackendRequest request;
        request.window = false;
        request.picture = picture;
        request.width = 64;
        request.height = 32;
        request.frameTime = 0.25f;
        request.touch = false;
        MadeBackend made = BackendFactory::Create(request);
        if (!made.backend) continue; // no offscreen driver here
        EXPECT_EQ(made.backend->NextFrameTime(), 0.25f) << made.name;
        if (!picture) {
            EXPECT_FALSE(made.backend->TouchSupported()) << made.name;
        }
    }
}

} // namespace
