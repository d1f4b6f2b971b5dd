/*
 * Drives the level manager in a headless world and checks which level it loads, what progress it
 * stores, which events it raises and what it logs. Most tests seed the shared preferences if they
 * need a past, bring the manager up through Start, then load levels or change the level's state.
 * Seeding must come before Start, because the stored progress is read while the manager comes up.
 * The level count can be replaced afterwards, which lets a test make the count and the template
 * files disagree.
 */
#include <filesystem>

#include "Framework/Events/GameEvent.h"
#include "Framework/Events/IGameEventListener.h"
#include "Managers/LevelManager.h"
#include "Managers/Settings/GameSettings.h"
#include "Platform/Content/Resources.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Support/CaseName.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Game::Scripts::Play::Level;
using Game::Settings::GameSettings;
using Velmora::EventBroadcastSystem::Events::GameEvent;
using Velmora::EventBroadcastSystem::Types::Void;
using Velmora::Managers::LevelManager;

namespace {

// The tests register the address of a local Counter with an event asset, so they unregister it
// before it leaves scope; otherwise the event would keep a dangling pointer.
class Counter : public Velmora::EventBroadcastSystem::Listeners::IGameEventListener<Void> {
public:
    int raised = 0;
    void OnEventRaised(Void) override { ++raised; }
};

class Levels : public Testing::HeadlessWorld {
protected:
    // The folder is emptied and put in place before the shared preferences are reset, so that
    // preferences used from here on belong to this test and hold no earlier progress.
    Levels() {
        UseAssets(std::string(VELMORA_TEST_DATA) + "/LevelAssets");
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-levels-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        DataFolder::SetOverride(folder);
        Preferences::ResetShared();
    }
    // The reverse of the constructor: the preferences are dropped while the override still holds,
    // and the folder is deleted last, once the override no longer names it.
    ~Levels() override {
        Preferences::ResetShared();
        DataFolder::Clear();
        std::filesystem::remove_all(folder);
    }
    // Two frames are enough for the stored level to load and for that level to run its own first
    // frame, which moves it from NotLoaded to Loaded. The touch test relies on that state.
    LevelManager& Start() {
        LevelManager& manager = LevelManager::Instance();
        RunFrames(2);
        return manager;
    }
    // Changes the count only, not the template files. The tests call it after Start, so it affects
    // just the loads that follow.
    static void SetCount(int count) { GameSettings::Current()->totalLevelCount = count; }
    // The default of -100 is no level index, so a key that was never written cannot pass for a
    // stored 0.
    static int Stored(std::string_view key) { return Preferences::Shared().GetInt(key, -100); }

    std::filesystem::path folder;
};

TEST_F(Levels, FirstRunLoadsLevelZeroAndStoresIt) {
    LevelManager& manager = Start();
    EXPECT_EQ(manager.DisplayingLevelIdx(), 0);
    EXPECT_EQ(manager.CurrentLevelIdx(), 0);
    ASSERT_TRUE(manager.CurrentLevel());
    EXPECT_EQ(manager.CurrentLevel()->sceneObject().Name(), "Level0");
    EXPECT_EQ(manager.CurrentLevel()->state, Level::State::Loaded) << "its first frame has run";
    EXPECT_EQ(Stored(LevelManager::CurrentLevelIndexKey), 0);
}

// The assets hold ten templates, indices 0 to 9. From 9 the next index would be 10, past the end,
// so the pick comes from 1 to 8: 0 is left out, and so is 9 as the level just played. The
// displayed number ignores the pick and simply counts loads, 0 to 1 to 2.
TEST_F(Levels, PastTheLastLevelARandomLevelLoadsNeverZeroNorTheOneJustPlayed) {
    Preferences::Shared().SetInt(LevelManager::CurrentLevelIndexKey, 9);
    LevelManager& manager = Start();
    ASSERT_EQ(manager.CurrentLevelIdx(), 9);
    manager.LoadNextLevel();
    const int pick = manager.CurrentLevelIdx();
    EXPECT_GE(pick, 1);
    EXPECT_LE(pick, 8);
    EXPECT_EQ(Stored(LevelManager::CurrentLevelIndexKey), pick);
    EXPECT_EQ(Stored(LevelManager::DisplayingLevelKey), 1);
    manager.LoadNextLevel();
    // The pick is at most 8, so the level after it is at most 9 and still exists; no second random
    // pick can happen here.
    EXPECT_EQ(manager.CurrentLevelIdx(), pick + 1) << "play goes on in order from the pick";
    EXPECT_EQ(manager.DisplayingLevelIdx(), 2);
}

// With three levels the pick past the end has one candidate each time: never level 0 and never the level just
// played, so it alternates between 1 and 2.
TEST_F(Levels, PastTheLastLevelThePickIsNeverTheFirstNorTheCurrent) {
    LevelManager& manager = Start();
    SetCount(3);
    // The current level is 0 at first, so the first pick may be 1 or 2; from the second load on,
    // only the other one is left.
    int previous = manager.CurrentLevelIdx();
    for (int load = 0; load < 20; ++load) {
        // With a count of 3 the valid indices are 0 to 2, so 3 is the first index past the end and
        // forces a pick on every pass.
        manager.LoadLevel(3);
        const int pick = manager.CurrentLevelIdx();
        EXPECT_NE(pick, 0) << "load " << load;
        EXPECT_NE(pick, previous) << "load " << load;
        previous = pick;
    }
}

struct PickCase {
    int count;
    int current;
    int requested;
    int expected;
};

class NoCandidateLeft : public Levels, public ::testing::WithParamInterface<PickCase> {};

TEST_P(NoCandidateLeft, LoadsTheCurrentLevelAgain) {
    const PickCase& c = GetParam();
    // The current level is stored before Start, while the count from the assets still applies, so
    // it loads as an ordinary level. The smaller count then takes effect only for the requested
    // load.
    Preferences::Shared().SetInt(LevelManager::CurrentLevelIndexKey, c.current);
    LevelManager& manager = Start();
    SetCount(c.count);
    manager.LoadLevel(c.requested);
    EXPECT_EQ(manager.CurrentLevelIdx(), c.expected);
}

// In the first row levels 0 and 1 exist, 1 is current and 2 is requested: leaving out 0 and the
// current 1 empties the choice, so 1 loads again. With a count of 0 or less even index 0 lies past
// the end, and the manager must still end on a level.
INSTANTIATE_TEST_SUITE_P(Table, NoCandidateLeft,
                         ::testing::Values(PickCase{2, 1, 2, 1}, PickCase{1, 0, 5, 0}, PickCase{0, 0, 0, 0},
                                           PickCase{-3, 0, 1, 0}), // a negative count in the settings asset
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a minus sign cannot appear; the suffix says in words that
                             // the count is negative.
                             const PickCase& c = info.param;
                             return Engine::Testing::CaseName("Count " + std::to_string(c.count) +
                                                              " current " + std::to_string(c.current) +
                                                              " requested " + std::to_string(c.requested)) +
                                    (c.count < 0 ? "_NegativeCount" : "");
                         });

TEST_F(Levels, RestartReloadsAFreshCopyOfTheSameLevel) {
    LevelManager& manager = Start();
    manager.LoadLevel(3);
    // A touch starts only a level that is Loaded, so level 3 needs its first frame before
    // OnFirstTouch.
    RunFrames(1);
    // This Ref does not keep the level alive: it tests false once the level is destroyed, which is
    // how the test sees that the restart replaced the object. The new copy is NotLoaded because no
    // frame has run since.
    Ref<Level> first = manager.CurrentLevel();
    first->OnFirstTouch();
    EXPECT_EQ(first->state, Level::State::Started);
    manager.RestartCurrentLevel();
    EXPECT_FALSE(first) << "the old level is destroyed within the call";
    EXPECT_EQ(manager.CurrentLevelIdx(), 3);
    EXPECT_EQ(manager.CurrentLevel()->state, Level::State::NotLoaded);
}

TEST_F(Levels, SuccessAndFailRaiseTheirEventsEveryTime) {
    LevelManager& manager = Start();
    Counter success, fail;
    Resources::Load<GameEvent>("Events/LevelSuccess")->RegisterListener(&success);
    Resources::Load<GameEvent>("Events/LevelFail")->RegisterListener(&fail);
    manager.SuccessCurrentLevel();
    // The level has already succeeded, yet the event is raised again: the manager does not filter
    // repeated calls, so listeners must cope with them.
    manager.SuccessCurrentLevel();
    EXPECT_EQ(success.raised, 2);
    EXPECT_EQ(manager.CurrentLevel()->state, Level::State::Succeed);
    manager.FailCurrentLevel();
    EXPECT_EQ(fail.raised, 1);
    EXPECT_TRUE(manager.CurrentLevel()->IsFinished());
    Resources::Load<GameEvent>("Events/LevelSuccess")->UnregisterListener(&success);
    Resources::Load<GameEvent>("Events/LevelFail")->UnregisterListener(&fail);
}

TEST_F(Levels, FirstTouchStartsOnlyALoadedLevel) {
    LevelManager& manager = Start();
    Counter started;
    Resources::Load<GameEvent>("Events/LevelStart")->RegisterListener(&started);
    Level& level = *manager.CurrentLevel();
    // The first touch moves the level from Loaded to Started and raises the event; the second
    // finds it Started and does nothing, so the count stays at 1.
    level.OnFirstTouch();
    level.OnFirstTouch();
    EXPECT_EQ(started.raised, 1);
    manager.SuccessCurrentLevel();
    // A touch after success must not put a finished level back into play.
    level.OnFirstTouch();
    EXPECT_EQ(level.state, Level::State::Succeed);
    Resources::Load<GameEvent>("Events/LevelStart")->UnregisterListener(&started);
}

TEST_F(Levels, AMissingTemplateFallsBackToLevelZeroWithAnError) {
    LevelManager& manager = Start();
    // Moving to level 4 first makes the fall back to 0 a visible change.
    manager.LoadLevel(4);
    // With a count of 20, index 15 is in range, so the random pick is not used and the load gets
    // as far as the absent template.
    SetCount(20);
    manager.LoadLevel(15); // inside the count, but no file
    EXPECT_EQ(manager.CurrentLevelIdx(), 0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Level template Levels/Level15 is missing; loading level 0 instead"));
    manager.LoadLevel(-2); // the editor's picker may ask for any number
    EXPECT_EQ(manager.CurrentLevelIdx(), 0);
}

struct StoredCase {
    int currentIndex;
    int displaying;
};

class BadStoredProgress : public Levels, public ::testing::WithParamInterface<StoredCase> {};

// Both keys hold impossible values, and play must restart from 0. The next load then gives 1;
// adding one to a kept 2147483647 would overflow an int.
TEST_P(BadStoredProgress, IsReportedAndPlayStartsFromTheFirstLevel) {
    Preferences::Shared().SetInt(LevelManager::CurrentLevelIndexKey, GetParam().currentIndex);
    Preferences::Shared().SetInt(LevelManager::DisplayingLevelKey, GetParam().displaying);
    LevelManager& manager = Start();
    EXPECT_EQ(manager.CurrentLevelIdx(), 0);
    EXPECT_EQ(manager.DisplayingLevelIdx(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "which no run of the game writes"));
    manager.LoadNextLevel();
    EXPECT_EQ(manager.CurrentLevelIdx(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, BadStoredProgress,
                         ::testing::Values(StoredCase{-7, -1}, StoredCase{2147483647, 2147483647}),
                         [](const auto& info) {
                             return info.param.currentIndex < 0 ? "Negative" : "IntMax";
                         });

TEST_F(Levels, TheLevelCountComesFromTheFolder) {
    EXPECT_EQ(GameSettings::GetTotalLevelCount(GameSettings::LevelFolder()), 10);
    // A folder that cannot be read counts as zero levels and is logged; the exception does not
    // reach the caller.
    EXPECT_EQ(GameSettings::GetTotalLevelCount(folder / "nowhere"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Counting the level templates in"));
}

} // namespace
