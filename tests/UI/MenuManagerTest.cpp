/*
 * Drives the menus through button presses, level events and simulated touches, then compares which
 * panels show and whether the clock runs. The parameterised part starts the world, brings it into
 * a named situation and checks the whole screen at once, so a panel left open by mistake fails as
 * surely as a missing one. The later tests follow longer paths, such as level changes, where
 * frames must run before the result can be read. Each test has to call Start before it touches the
 * menu or the levels, because both are null until then.
 */
#include <functional>

#include "MenuWorld.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/Time.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"

using Engine::Time;
using Game::Scripts::Play::Level;
using Velmora::Managers::LevelManager;
using Velmora::Managers::MenuManager;
using Velmora::Testing::MenuWorld;
using Velmora::Testing::Screen;

namespace {

// A way to reach a state from a freshly started world, with the screen and clock expected there.
// The name becomes the test's name, so it has to be a valid identifier part.
struct Situation {
    const char* name;
    std::function<void(MenuWorld&)> reach;
    Screen expected;
    bool paused;
};

// The parameter comes through WithParamInterface because MenuWorld is already a test fixture;
// TestWithParam would add a second Test base.
class MenuSituations : public MenuWorld, public ::testing::WithParamInterface<Situation> {};

// No frame runs between reaching the situation and reading it, so the handlers must switch panels
// and the time scale at once. The scale is compared exactly: 0 when paused, 1 otherwise.
TEST_P(MenuSituations, ShowTheirPanelsAndKeepTheClock) {
    Start();
    GetParam().reach(*this);
    EXPECT_EQ(Showing(), GetParam().expected);
    EXPECT_EQ(Time::TimeScale(), GetParam().paused ? 0.0f : 1.0f);
}

void Nothing(MenuWorld&) {}
// The first touch on the play area.
void Begin(MenuWorld& w) {
    w.levels->CurrentLevel()->OnFirstTouch();
}
void Tap(MenuWorld& w, const char* path) {
    w.Tap(path);
}

// Game panel, settings button, tutorial, settings, succeeded, failed, editor.
const Screen loaded{true, true, true, false, false, false, false};
// Differs from loaded in the tutorial alone, which the first touch hides.
const Screen playing{true, true, false, false, false, false, false};

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuSituations,
    ::testing::Values(Situation{"AfterLoad", Nothing, loaded, false},
                      Situation{"AfterStart", Begin, playing, false},
                      Situation{"SettingsOpen",
                                [](MenuWorld& w) { Tap(w, "GamePanel/Settings"); },
                                {true, false, false, true, false, false, false},
                                true},
                      Situation{"SettingsClosedBeforeStart",
                                [](MenuWorld& w) {
                                    // Opening and closing before the first touch must bring the
                                    // tutorial back, so the expected screen is the loaded one.
                                    Tap(w, "GamePanel/Settings");
                                    Tap(w, "SettingsPanel/Close");
                                },
                                loaded, false},
                      Situation{"SettingsClosedAfterStart",
                                [](MenuWorld& w) {
                                    // With the level begun first, closing the settings must not
                                    // bring the tutorial back.
                                    Begin(w);
                                    Tap(w, "GamePanel/Settings");
                                    Tap(w, "SettingsPanel/Close");
                                },
                                playing, false},
                      Situation{"AfterSuccess",
                                [](MenuWorld&) { LevelManager::Instance().SuccessCurrentLevel(); },
                                {false, true, false, false, true, false, false},
                                false},
                      Situation{"AfterFail",
                                [](MenuWorld&) { LevelManager::Instance().FailCurrentLevel(); },
                                {false, true, false, false, false, true, false},
                                false},
                      Situation{"PlayerDamageChangesNothing",
                                [](MenuWorld&) { MenuManager::Instance().OnPlayerTakeDamage(); }, loaded,
                                false}),
    [](const ::testing::TestParamInfo<Situation>& info) { return std::string(info.param.name); });

class Menus : public MenuWorld {};

TEST_F(Menus, ALoadedLevelShowsTheDisplayedLevelNumberAndTheLowestProgress) {
    // The progress has to be stored before Start, which brings up the level manager. The stored
    // index counts from zero, so 4 is displayed as level 5, with 6 as the next.
    Engine::Preferences::Shared().SetInt(LevelManager::DisplayingLevelKey, 4);
    Start();
    EXPECT_EQ(Get<Engine::Text>("GamePanel/LevelText").text, "LEVEL 5");
    EXPECT_EQ(Get<Engine::Text>("GamePanel/Bar/Current").text, "5");
    EXPECT_EQ(Get<Engine::Text>("GamePanel/Bar/Next").text, "6");
    EXPECT_FLOAT_EQ(Get<Engine::Slider>("GamePanel/Bar/Slider").Value(), 0.06f);
}

TEST_F(Menus, NextLoadsTheNextLevelAndItsLoadBringsTheGamePanelBack) {
    Start();
    levels->SuccessCurrentLevel();
    Tap("LevelSucceededPanel/Next");
    // Pressing the button does not finish the load within this test's reading: the new level and
    // its event are checked after two frames.
    RunFrames(2);
    EXPECT_EQ(levels->CurrentLevelIdx(), 1);
    EXPECT_EQ(levels->DisplayingLevelIdx(), 1);
    EXPECT_EQ(levels->CurrentLevel()->state, Level::State::Loaded);
    EXPECT_EQ(Showing(), loaded);
    EXPECT_EQ(Get<Engine::Text>("GamePanel/LevelText").text, "LEVEL 2");
}

TEST_F(Menus, TryAgainReloadsTheSameLevelAfresh) {
    Start();
    // This reference does not keep the level alive. It tests false once the level is destroyed,
    // which shows that a new copy was made rather than the old one reset.
    const Engine::Ref<Level> failed = levels->CurrentLevel();
    levels->FailCurrentLevel();
    Tap("LevelFailedPanel/TryAgain");
    RunFrames(2);
    EXPECT_FALSE(failed) << "the failed copy is gone";
    EXPECT_EQ(levels->CurrentLevelIdx(), 0);
    EXPECT_EQ(levels->DisplayingLevelIdx(), 0);
    EXPECT_EQ(levels->CurrentLevel()->state, Level::State::Loaded);
    EXPECT_EQ(Showing(), loaded);
}

TEST_F(Menus, TheSettingsTakeTouchesWhileTheClockIsStopped) {
    Start();
    // Press and release fall in separate frames, so the input handling gets to see each of them.
    const auto touch = [this](Engine::Vec2 position) {
        TouchDown(position);
        RunFrames(1);
        TouchUp(position);
        RunFrames(1);
    };
    touch({150, 1850});
    ASSERT_TRUE(Shown("SettingsPanel"));
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    // The frames run here have a time scale of 0, so closing works only if touch handling does not
    // depend on scaled time.
    touch({150, 50});
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown("TutorialPanel")) << "the level had not started";
}

TEST_F(Menus, TheLevelPickerButtonShowsInDevelopmentBuildsOnly) {
    Start();
    EXPECT_EQ(Shown("GamePanel/Editor"), Engine::Application::IsDevelopmentBuild());
}

class LevelPicker : public MenuWorld {
protected:
    // Skipping in SetUp also keeps the test body from running, which matters because the menu is
    // still null when Start has not been called.
    void SetUp() override {
        if (!Engine::Application::IsDevelopmentBuild())
            GTEST_SKIP() << "the level picker is for development builds";
        Start();
    }
};

TEST_F(LevelPicker, OpensOverTheGameAndLoadHidesItUntilTheNewLevelShowsTheGamePanel) {
    Tap("GamePanel/Editor");
    RunFrames(1);
    // The picker is added to the loaded screen; the game panel, settings button and tutorial all
    // stay as they were.
    EXPECT_EQ(Showing(), (Screen{true, true, true, false, false, false, true}));
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the picker does not pause";
    Get<Engine::Dropdown>("EditorPanel/Levels").SetValue(1);
    Tap("EditorPanel/Load");
    RunFrames(2);
    EXPECT_EQ(levels->CurrentLevelIdx(), 1);
    EXPECT_EQ(Showing(), loaded);
}

TEST_F(LevelPicker, CloseHidesOnlyThePicker) {
    Tap("GamePanel/Editor");
    RunFrames(1);
    Tap("EditorPanel/Close");
    EXPECT_EQ(Showing(), loaded);
}

// The settings stop the clock and hide their button, and here they are never closed by hand.
// Loading a level must undo both, or the new level would start frozen.
TEST_F(LevelPicker, LoadingALevelWhileTheSettingsAreOpenLeavesTheGameRunning) {
    Tap("GamePanel/Settings");
    Tap("GamePanel/Editor");
    RunFrames(1);
    Tap("EditorPanel/Load");
    RunFrames(2);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Showing(), loaded) << "the settings button is back";
}

} // namespace
