// The game as shipped in assets/, played headless through the real input path: splash, game scene, levels.
#include <fstream>
#include <sstream>

#include "Managers/Level.h"
#include "Managers/LevelManager.h"
#include "Managers/Settings/GameSettings.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/Storage/TempFolder.h"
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
        auto* manager = FindObjectOfType<LevelManager>().TryGet();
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

    Testing::TempFolder data;
};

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
