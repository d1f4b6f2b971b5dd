// The game as shipped in assets/, played headless through the real input path: splash, game scene, levels.
#include <fstream>
#include <sstream>

#include "Managers/Level.h"
#include "Managers/LevelManager.h"
#include "Managers/Settings/GameSettings.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/Storage/TempFolder.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Game::Scripts::Play::Level;
using Velmora::Managers::LevelManager;

namespace {

class GameFlow : public Testing::HeadlessWorld {
protected:
    GameFlow() {
        UseAssets(std::string(VELMORA_SOURCE_DIR) + "/assets");
        DataFolder::SetOverride(data.Path());
        Preferences::ResetShared();
    }
    ~GameFlow() override {
        world.reset();
        Preferences::ResetShared();
        DataFolder::Clear();
    }
    // Boots like the player does: the first scene of the build list, then frames until a level is playable.
    LevelManager& Boot() {
        std::string error;
        EXPECT_TRUE(world->Scenes().LoadNow(0, &error)) << error;
        for (int frame = 0; frame < 20 && !Playable(); ++frame)
            RunFrames(1);
        EXPECT_EQ(world->Scenes().ActiveScene().name, "Game");
        return LevelManager::Instance();
    }
    bool Playable() {
        auto* manager = FindComponent<LevelManager>().TryGet();
        return manager && manager->CurrentLevel() && manager->CurrentLevel()->state == Level::State::Loaded;
    }
    void Restart() {
        world.reset();
        Preferences::ResetShared();
        world = std::make_unique<World>();
    }
    std::string Analytics() {
        std::ifstream file(DataFolder::Path() / "analytics.jsonl");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void Tap(Vec2 where) {
        TouchDown(where);
        RunFrames(1);
        TouchUp(where);
        RunFrames(1);
    }

    // An object of the menu canvas by path, e.g. "GamePanel/LevelText".
    SceneObject* Menu(const char* path) {
        SceneObject* canvas = world->FindObject("Canvas");
        Transform* found = canvas ? canvas->transform().Find(path) : nullptr;
        return found ? &found->sceneObject() : nullptr;
    }
    bool Shown(const char* path) {
        SceneObject* object = Menu(path);
        return object && object->ActiveInHierarchy();
    }
    void TapOn(const char* path) {
        SceneObject* object = Menu(path);
        ASSERT_NE(object, nullptr) << path;
        Tap(object->GetComponent<RectTransform>()->ScreenRect().Center());
    }

    Testing::TempFolder data;
};

TEST_F(GameFlow, TheMenusFollowTheLevelFromLoadToNext) {
    LevelManager& manager = Boot();
    RunFrames(1);
    EXPECT_TRUE(Shown("GamePanel"));
    EXPECT_TRUE(Shown("TutorialPanel"));
    EXPECT_EQ(Menu("GamePanel/LevelText")->GetComponent<Text>()->text, "LEVEL 1");
    Tap({540, 900});
    EXPECT_FALSE(Shown("TutorialPanel")) << "the first touch hides the tutorial";
    manager.SuccessCurrentLevel();
    RunFrames(1);
    EXPECT_TRUE(Shown("LevelSucceededPanel"));
    EXPECT_FALSE(Shown("GamePanel"));
    TapOn("LevelSucceededPanel/Next");
    RunFrames(1);
    EXPECT_EQ(manager.CurrentLevelIdx(), 1);
    EXPECT_EQ(Preferences::Shared().GetInt(LevelManager::CurrentLevelIndexKey), 1);
    EXPECT_EQ(Menu("GamePanel/LevelText")->GetComponent<Text>()->text, "LEVEL 2");
    EXPECT_TRUE(Shown("GamePanel"));
}

TEST_F(GameFlow, SettingsPauseTheClockAndTheSwitchesSurviveARestart) {
    Boot();
    RunFrames(1);
    TapOn("GamePanel/Settings");
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    TapOn("SettingsPanel/Sound");
    EXPECT_TRUE(Shown("SettingsPanel/Sound/Off"));
    TapOn("SettingsPanel/Close");
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown("TutorialPanel")) << "the level has not started: the hint comes back";
    Restart();
    Boot();
    RunFrames(1);
    TapOn("GamePanel/Settings");
    EXPECT_TRUE(Shown("SettingsPanel/Sound/Off")) << "sound stays off across runs";
    EXPECT_FALSE(Shown("SettingsPanel/Vibration/Off"));
}

TEST_F(GameFlow, FromTheSplashToALevelThatATouchStartsAndAKeyWins) {
    LevelManager& manager = Boot();
    ASSERT_TRUE(manager.CurrentLevel());
    EXPECT_EQ(manager.CurrentLevelIdx(), 0);
    Tap({540, 700});
    EXPECT_EQ(manager.CurrentLevel()->state, Level::State::Started);
    backend.KeyDown(KeyCode::S);
    RunFrames(2);
    EXPECT_EQ(manager.CurrentLevel()->state, Level::State::Succeed);
    EXPECT_NE(Analytics().find("\"status\":\"Complete\""), std::string::npos) << Analytics();
}

TEST_F(GameFlow, ProgressSurvivesARestartAndPastTheLastLevelARandomOneLoads) {
    LevelManager& manager = Boot();
    manager.LoadNextLevel();
    EXPECT_EQ(manager.CurrentLevelIdx(), 1);
    RunFrames(2);
    Restart();
    LevelManager& resumed = Boot();
    EXPECT_EQ(resumed.CurrentLevelIdx(), 1);
    EXPECT_EQ(resumed.DisplayingLevelIdx(), 1);
    const int count = Game::Settings::GameSettings::Current()->totalLevelCount;
    resumed.LoadLevel(count - 1);
    const int last = resumed.CurrentLevelIdx();
    resumed.LoadNextLevel();
    EXPECT_NE(resumed.CurrentLevelIdx(), 0);
    EXPECT_NE(resumed.CurrentLevelIdx(), last);
}

} // namespace
