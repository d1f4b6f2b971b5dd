/*
 * Checks the panels one by one: the texts and bar of the game panel, the settings switches, the
 * level picker's list, the links between nested panels, and taps with no listener. Most fixtures
 * use the full menu world and call panel methods or press buttons directly, reading the result
 * from the widgets. Fixtures that start the world in SetUp suit tests with default preferences;
 * the others start it later, after storing values. The panel tree tests build their own objects in
 * a bare world, so nothing from the menu canvas takes part.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Managers/Settings/GameSettings.h"
#include "MenuWorld.h"
#include "Platform/Objects/NullReferenceError.h"
#include "Platform/Runtime/World.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"
#include "UI/LevelFailedPanel.h"
#include "UI/TutorialPanel.h"

using namespace Game::Scripts::UI;
using Engine::Preferences;
using Velmora::Managers::MenuManager;
using Velmora::Testing::MenuWorld;

namespace {

// Starts the world before the test body, so anything that must be stored ahead of Start needs
// another fixture.
class Panels : public MenuWorld {
protected:
    void SetUp() override { Start(); }
    std::string Label(const std::string& path) const { return Get<Engine::Text>(path).text; }
};

TEST_F(Panels, LevelTextsCountFromOne) {
    struct Case {
        int index;
        const char* level;
        const char* current;
        const char* next;
    };
    // The largest index checks that the additions are done in a type wider than int: 2147483647 +
    // 1 and + 2 would both overflow.
    for (const Case& c :
         {Case{0, "LEVEL 1", "1", "2"}, Case{9, "LEVEL 10", "10", "11"},
          Case{std::numeric_limits<int>::max(), "LEVEL 2147483648", "2147483648", "2147483649"}}) {
        Get<GamePanel>("GamePanel").UpdateLevelIndex(c.index);
        EXPECT_EQ(Label("GamePanel/LevelText"), c.level) << c.index;
        EXPECT_EQ(Label("GamePanel/Bar/Current"), c.current) << c.index;
        EXPECT_EQ(Label("GamePanel/Bar/Next"), c.next) << c.index;
    }
}

// The shown value is held between 0.06 and 0.94. Values inside pass unchanged, including the
// bounds themselves, while 0 and -3 both become 0.06. NaN compares false with everything, so a
// plain clamp could let it through; it must land on the lower bound.
TEST_F(Panels, TheProgressBarKeepsItsValueOffBothEnds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [given, shown] : {std::pair{0.0f, 0.06f},
                                       {1.0f, 0.94f},
                                       {0.5f, 0.5f},
                                       {-3.0f, 0.06f},
                                       {0.06f, 0.06f},
                                       {0.94f, 0.94f},
                                       {nan, 0.06f}}) {
        Get<GamePanel>("GamePanel").UpdateProgressBar(given);
        EXPECT_FLOAT_EQ(Get<Engine::Slider>("GamePanel/Bar/Slider").Value(), shown) << given;
    }
}

// Each switch: its button, its preferences key, its off marker.
struct Switch {
    const char* button;
    const char* key;
    const char* marker;
    // The marker of the other switch, watched to prove that one button does not flip both.
    const char* otherMarker;
};
const Switch haptics{"SettingsPanel/Haptic", "HapticsEnabled", "SettingsPanel/Haptic/Off",
                     "SettingsPanel/Sound/Off"};
const Switch sounds{"SettingsPanel/Sound", "SoundsEnabled", "SettingsPanel/Sound/Off",
                    "SettingsPanel/Haptic/Off"};

// Leaves Start to the test, which must store the switch's state first.
class Switches : public MenuWorld, public ::testing::WithParamInterface<Switch> {};

TEST_P(Switches, ShowTheStoredStateAndFlipIt) {
    const Switch& s = GetParam();
    // Only this key is stored, in an otherwise empty data folder. The other marker staying hidden
    // therefore also shows that a switch with no stored value counts as on.
    Preferences::Shared().SetInt(s.key, 0);
    Start();
    Tap("GamePanel/Settings");
    EXPECT_TRUE(Shown(s.marker)) << "off when opened";
    EXPECT_FALSE(Shown(s.otherMarker));
    Tap(s.button);
    EXPECT_FALSE(Shown(s.marker));
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(Preferences::Shared().GetInt(s.key, -1), 1);
    Tap(s.button);
    EXPECT_TRUE(Shown(s.marker));
    EXPECT_EQ(Preferences::Shared().GetInt(s.key, -1), 0);
    // Dropping the shared preferences discards what is held in memory, so the next read has to
    // come from disk.
    Preferences::ResetShared();
    EXPECT_EQ(Preferences::Shared().GetInt(s.key, -1), 0) << "flushed to the file";
    EXPECT_FALSE(Shown(s.otherMarker)) << "the other switch is untouched";
}

INSTANTIATE_TEST_SUITE_P(Menus, Switches, ::testing::Values(haptics, sounds),
                         [](const ::testing::TestParamInfo<Switch>& info) {
                             return std::string(info.param.key);
                         });

TEST_F(Panels, TheSwitchMarkersRefreshWhenTheSettingsShowAgain) {
    Tap("GamePanel/Settings");
    EXPECT_FALSE(Shown("SettingsPanel/Sound/Off"));
    Tap("SettingsPanel/Close");
    // Changes the setting behind the panel's back, so the marker can only catch up when the panel
    // is shown again.
    Velmora::Managers::PersistManager::Instance().SetSoundsEnabled(false);
    // Shown reads the marker's own active flag, not that of its parents, so it still means
    // something while the panel is closed.
    EXPECT_FALSE(Shown("SettingsPanel/Sound/Off")) << "not refreshed while hidden";
    Tap("GamePanel/Settings");
    EXPECT_TRUE(Shown("SettingsPanel/Sound/Off"));
}

class Picker : public MenuWorld {
protected:
    // The count must be set after Start and before Display, since the list is filled on the first
    // showing. One frame runs before the options are read.
    std::vector<std::string> OptionsFor(int levelCount) {
        Start();
        Game::Settings::GameSettings::Current()->totalLevelCount = levelCount;
        MenuManager::Instance().EditorPanel()->Display();
        RunFrames(1);
        return Get<Engine::Dropdown>("EditorPanel/Levels").options;
    }
};

TEST_F(Picker, ListsEveryAuthoredLevel) {
    EXPECT_EQ(OptionsFor(3), (std::vector<std::string>{"Level #1", "Level #2", "Level #3"}));
    Get<Engine::Dropdown>("EditorPanel/Levels").SetValue(1);
    Get<EditorPanel>("EditorPanel").LoadLevelButtonTapped();
    EXPECT_EQ(levels->CurrentLevelIdx(), 1) << "the second option loads index 1";
}

TEST_F(Picker, WithNoLevelsTheListIsEmptied) {
    EXPECT_TRUE(OptionsFor(0).empty());
}

// The count goes from 2 to 5 between showings, yet the list keeps its 2 entries. A test that needs
// another count must therefore set it before the first Display.
TEST_F(Picker, FillsItsListOnlyTheFirstTimeItShows) {
    OptionsFor(2);
    Get<EditorPanel>("EditorPanel").CloseButtonTapped();
    Game::Settings::GameSettings::Current()->totalLevelCount = 5;
    MenuManager::Instance().EditorPanel()->Display();
    RunFrames(1);
    EXPECT_EQ(Get<Engine::Dropdown>("EditorPanel/Levels").options.size(), 2u);
}

class PanelTree : public Engine::Testing::HeadlessWorld {};

// The object without a panel sits between the two that have one and must be skipped without
// breaking their order. The links are read after one frame, once all three panels are in place.
TEST_F(PanelTree, APanelKnowsThePanelsAroundItInChildOrder) {
    Engine::Ref<Engine::SceneObject> root = Engine::SceneObject::Create("Root");
    Engine::Ref<Panel> top = root->AddComponent<Panel>();
    Engine::Ref<Engine::SceneObject> first = Engine::SceneObject::Create("First", &root->transform());
    Engine::SceneObject::Create("Plain", &root->transform());
    Engine::Ref<Engine::SceneObject> second = Engine::SceneObject::Create("Second", &root->transform());
    Engine::Ref<Panel> firstPanel = first->AddComponent<TutorialPanel>();
    Engine::Ref<Panel> secondPanel = second->AddComponent<LevelFailedPanel>();
    RunFrames(1);
    EXPECT_FALSE(top->parent) << "the parent object carries no panel";
    ASSERT_EQ(top->children.size(), 2u);
    EXPECT_EQ(top->children[0], firstPanel);
    EXPECT_EQ(top->children[1], secondPanel);
    EXPECT_EQ(firstPanel->parent, top);
    EXPECT_TRUE(secondPanel->children.empty());
}

// The menu manager is the listener here. Only that component is destroyed, at once and without a
// frame, so the panel outlives it and its reference has gone dead by the time of the tap.
TEST_F(Panels, ATapAfterTheListenerIsGoneIsANullReferenceNotACrash) {
    LevelFailedPanel& failed = Get<LevelFailedPanel>("LevelFailedPanel");
    Engine::DestroyImmediate(Engine::Ref<Engine::Component>(menu->GetComponent<MenuManager>()));
    EXPECT_THROW(failed.TryAgainButtonTapped(), Engine::NullReferenceError);
}

// Here the listener was never set, as opposed to destroyed; both cases must raise the same error.
TEST_F(PanelTree, ATapBeforeAnyListenerIsAssignedIsANullReference) {
    Engine::Ref<LevelFailedPanel> panel =
        Engine::SceneObject::Create("Failed")->AddComponent<LevelFailedPanel>();
    EXPECT_THROW(panel->TryAgainButtonTapped(), Engine::NullReferenceError);
}

} // namespace
