// The player loop: a frame budget stops it, and a quit request ends it before the next frame.
#include <gtest/gtest.h>

#include "Platform/Runtime/PlayerLoop.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class PlayerLoopTest : public Testing::HeadlessWorld {};

TEST_F(PlayerLoopTest, StopsWhenTheFrameBudgetIsSpent) {
    const PlayerLoopResult result = PlayerLoop::Run(backend, *world, 7);
    EXPECT_EQ(result.frames, 7u);
    EXPECT_FALSE(result.quitRequested);
    EXPECT_EQ(backend.FramesRun(), 7u);
}

TEST_F(PlayerLoopTest, AQuitRequestEndsTheLoopBeforeTheNextFrame) {
    PlayerLoop loop(backend, *world, 0);
    ASSERT_TRUE(loop.Step());
    ASSERT_TRUE(loop.Step());
    Application::Quit();
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(loop.Result().frames, 2u);
    EXPECT_TRUE(loop.Result().quitRequested);
    EXPECT_EQ(backend.FramesRun(), 2u);
}

} // namespace
