// The frame-rate wish and pausing of the game clock.
#include "Framework/Singletons/GameManager.h"
#include "Platform/Content/ResponseList.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/Time.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::Managers::GameManager;

namespace {

class GameManagerTest : public Testing::HeadlessWorld {};

TEST_F(GameManagerTest, TheFirstFrameAsksForSixtyFramesPerSecond) {
    GameManager::Instance();
    // Looking the manager up is not enough to change the frame rate: the value is still -1 here,
    // and the request for 60 is made only once a frame runs.
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    RunFrames(1);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

TEST_F(GameManagerTest, OnlyAnExactlyZeroTimeScaleIsPaused) {
    GameManager& manager = GameManager::Instance();
    struct Case {
        float timeScale;
        bool paused;
    };
    // 1e-45f rounds to the smallest positive float, about 1.4e-45, so it is still not zero. A
    // comparison with a tolerance would call it, 1e-30 or both paused and fail here.
    for (Case c : {Case{0.0f, true}, Case{1e-30f, false}, Case{1e-45f, false}, Case{0.01f, false},
                   Case{1, false}, Case{3, false}}) {
        Time::SetTimeScale(c.timeScale);
        EXPECT_EQ(manager.IsPaused(), c.paused) << "time scale " << c.timeScale;
    }
}

TEST_F(GameManagerTest, ResumingRestoresTheTimeScaleOfTheFirstFrame) {
    Time::SetTimeScale(0.5f);
    GameManager& manager = GameManager::Instance();
    RunFrames(1);

    manager.PauseGame();
    // The second pause finds the scale already at 0. If pausing stored the current scale, resuming
    // would bring back 0 instead of 0.5.
    manager.PauseGame();
    EXPECT_TRUE(manager.IsPaused());
    manager.ResumeGame();
    EXPECT_EQ(Time::TimeScale(), 0.5f);

    // The scale to restore stays the one seen in the first frame, so a resume with no pause before
    // it overwrites this 2 with 0.5.
    Time::SetTimeScale(2);
    manager.ResumeGame(); // without a pause
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(GameManagerTest, ResumingBeforeTheFirstFrameDoesNotFreezeTheClock) {
    GameManager& manager = GameManager::Instance();
    manager.PauseGame();
    manager.ResumeGame();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GameManagerTest, APauseBeforeTheFirstFrameIsNotTheScaleThatResumingRestores) {
    GameManager& manager = GameManager::Instance(); // created by the pause itself, as a settings tap may do
    manager.PauseGame();
    // The first frame runs while the scale is 0. Taking that 0 as the scale to restore would leave
    // the clock stopped after ResumeGame, so 1 is expected.
    RunFrames(1);
    manager.ResumeGame();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GameManagerTest, ResponseListsCanPauseAndResume) {
    GameManager& manager = GameManager::Instance();
    RunFrames(1);
    ResponseList<> pause, resume;
    // Targets are named by string, so renaming either method without its registered name breaks
    // this binding at run time, not at compile time.
    pause.AddTarget(manager, "PauseGame");
    resume.AddTarget(manager, "ResumeGame");

    pause.Invoke();
    EXPECT_TRUE(manager.IsPaused());
    resume.Invoke();
    EXPECT_FALSE(manager.IsPaused());
}

} // namespace
