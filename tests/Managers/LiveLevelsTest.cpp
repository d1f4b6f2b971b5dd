// The level being played follows its template when it is saved while the game runs: the same index comes back
// with the new content, the stored progress stays, and a bad save keeps the level as it was.
#include <chrono>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Managers/LevelManager.h"
#include "Managers/LiveLevels.h"
#include "Platform/Authoring/ContentReloader.h"
#include "Platform/Content/Resources.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Support/HeadlessWorld.h"

// Only development builds on the desktop reload content.
#ifdef VELMORA_CONTENT_RELOAD

using namespace Engine;
using Velmora::Managers::LevelManager;

namespace {

// The tests overwrite level templates while the world runs, so the fixture works on a full copy of
// the test assets under a temporary root and leaves the shared test data untouched.
class LiveLevelsTest : public Testing::HeadlessWorld {
protected:
    // Order matters: the copied assets and the data folder are in place before the reloader
    // starts, and level 3 is stored as current before a test first asks for the manager, so play
    // begins on the level that SaveLevel3 rewrites.
    LiveLevelsTest() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(std::string(VELMORA_TEST_DATA) + "/LevelAssets", assets,
                              std::filesystem::copy_options::recursive);
        UseAssets(assets);
        DataFolder::SetOverride(root / "data");
        Preferences::ResetShared();
        Preferences::Shared().SetInt(LevelManager::CurrentLevelIndexKey, 3);
        ContentReloader::Start();
        Velmora::Managers::LiveLevels::Follow();
    }
    ~LiveLevelsTest() override {
        // The world goes first, while the assets and data folders it was set up with still exist;
        // the files are deleted last.
        world.reset();
        Preferences::ResetShared();
        DataFolder::Clear();
        std::filesystem::remove_all(root);
    }
    void SaveLevel3(const std::string& childName) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before another frame runs. Only the child's name varies, and HasChild looks
        // for it to tell one save from another.
        std::ofstream(assets / "Resources/Levels/Level3.json")
            << R"({"template": {"name": "Level3", "components": [{"type": "Level", "fields": {"levelEvents": {
  "onLevelLoad": {"asset": "Events/LevelLoad"}, "onLevelStart": {"asset": "Events/LevelStart"},
  "onLevelSuccess": {"asset": "Events/LevelSuccess"}, "onLevelFail": {"asset": "Events/LevelFail"}}}}],
  "children": [{"name": ")"
            << childName << R"("}]}})";
    }
    bool HasChild(const LevelManager& levels, const std::string& name) {
        // The level is tested first, so a moment without a current level reads as no child instead
        // of a null access.
        return levels.CurrentLevel() && levels.CurrentLevel()->sceneObject().transform().Find(name);
    }

    // The process id keeps test processes that run side by side apart. This member must stay above
    // assets, which is initialised from it.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velmora-live-levels-" + std::to_string(::getpid()));
    std::filesystem::path assets = root / "assets";
};

TEST_F(LiveLevelsTest, TheCurrentLevelComesBackWithItsNewTemplate) {
    LevelManager& levels = LevelManager::Instance();
    RunFrames(2);
    ASSERT_EQ(levels.CurrentLevelIdx(), 3);
    SaveLevel3("Added");
    EXPECT_TRUE(RunFramesUntil([&] { return HasChild(levels, "Added"); }));
    EXPECT_EQ(levels.CurrentLevelIdx(), 3);
    EXPECT_EQ(Preferences::Shared().GetInt(LevelManager::CurrentLevelIndexKey), 3);

    // The JSON stops in the middle of a string, as a half-written save would, so it cannot be
    // parsed.
    std::ofstream(assets / "Resources/Levels/Level3.json") << R"({"template": {"name": "Lev)";
    EXPECT_TRUE(RunFramesUntil([] { return !ContentReloader::Current()->Problem().empty(); }));
    // The problem is already reported here; two more frames give a wrong replacement time to show
    // before the old child is checked.
    RunFrames(2);
    EXPECT_TRUE(HasChild(levels, "Added")) << "the last good level stays";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Not reloaded Resources/Levels/Level3.json"));
}

TEST_F(LiveLevelsTest, OtherLevelsTemplatesLeaveThePlayedLevelAlone) {
    LevelManager& levels = LevelManager::Instance();
    RunFrames(2);
    // Loads level 4's template up front, so that there is a loaded asset to reload when its file
    // changes.
    ASSERT_TRUE(Resources::Load<SceneObject>("Levels/Level4"));
    // The address is only compared, never followed: an equal address after the reload means the
    // played level was not rebuilt.
    const auto* before = levels.CurrentLevel().Get();
    std::ofstream(assets / "Resources/Levels/Level4.json") << R"({"template": {"name": "Level4"}})";
    EXPECT_TRUE(RunFramesUntil(
        [&] { return log.Contains(LogLevel::Info, "Reloaded Resources/Levels/Level4.json"); }));
    EXPECT_EQ(levels.CurrentLevel().Get(), before);
}

} // namespace
#endif
