// The game as shipped in assets/, played headless through the real input path: splash, game scene, levels.
#include <fstream>
#include <sstream>

#include <algorithm>

#include "Gameplay/Candy/CandyBot.h"
#include "Gameplay/Candy/Crack.h"
#include "Gameplay/Candy/StageController.h"
#include "Managers/Level.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Content/Resources.h"
#include "Platform/Haptics/Haptics.h"
#include "Platform/UI/Slider.h"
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

// Each test starts with an empty data folder of its own, so saved progress and switches cannot
// leak from one test to the next.
class GameFlow : public Testing::HeadlessWorld {
protected:
    GameFlow() {
        UseAssets(std::string(VELMORA_SOURCE_DIR) + "/assets");
        // The folder is redirected before the preferences are reset, so that the shared
        // preferences are next opened in the temporary folder.
        DataFolder::SetOverride(data.Path());
        Preferences::ResetShared();
    }
    ~GameFlow() override {
        // The world belongs to the base class and would otherwise be destroyed after the data
        // member, when the temporary folder is already gone. Dropping it first also keeps the
        // folder override in force while the world shuts down.
        world.reset();
        Preferences::ResetShared();
        DataFolder::Clear();
    }
    // Boots like the player does: the first scene of the build list, then frames until a level is playable.
    LevelManager& Boot() {
        std::string error;
        EXPECT_TRUE(world->Scenes().LoadNow(0, &error)) << error;
        // Stops at the first playable frame, or after 20 frames at the latest; a level that never
        // gets ready shows up in the checks that follow.
        for (int frame = 0; frame < 20 && !Playable(); ++frame)
            RunFrames(1);
        EXPECT_EQ(world->Scenes().ActiveScene().name, "Game");
        return LevelManager::Instance();
    }
    bool Playable() {
        auto* manager = FindComponent<LevelManager>().TryGet();
        // The manager and its level are both missing during the splash, hence the null checks. A
        // level that has been touched is Started and no longer counts.
        return manager && manager->CurrentLevel() && manager->CurrentLevel()->state == Level::State::Loaded;
    }
    // Stands in for quitting and launching again: the data folder stays, so the next Boot finds
    // what was saved. References into the old world, such as the LevelManager from an earlier
    // Boot, are dead after this.
    void Restart() {
        world.reset();
        Preferences::ResetShared();
        world = std::make_unique<World>();
    }
    // A file that does not exist yet gives an empty string.
    std::string Analytics() {
        std::ifstream file(DataFolder::Path() / "analytics.jsonl");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Press and release fall in separate frames, so the game gets a frame with the finger down
    // before it lifts.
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
        // An object that cannot be found counts as not shown. An active object under a hidden
        // panel is not shown either, because its parents count too.
        return object && object->ActiveInHierarchy();
    }
    void TapOn(const char* path) {
        SceneObject* object = Menu(path);
        // The assertion leaves only this helper; the calling test carries on after the failure.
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
    // The label counts from one while the level index counts from zero: index 0 reads LEVEL 1, and
    // index 1 below reads LEVEL 2.
    EXPECT_EQ(Menu("GamePanel/LevelText")->GetComponent<Text>()->text, "LEVEL 1");
    Tap({540, 900});
    EXPECT_FALSE(Shown("TutorialPanel")) << "the first touch hides the tutorial";
    // Wins without playing, since only the menus' reaction matters here.
    manager.SuccessCurrentLevel();
    RunFrames(1);
    EXPECT_TRUE(Shown("LevelSucceededPanel"));
    EXPECT_FALSE(Shown("GamePanel"));
    TapOn("LevelSucceededPanel/Next");
    RunFrames(1);
    EXPECT_EQ(manager.CurrentLevelIdx(), 1);
    // The new index must be in the preferences as soon as the level changes, not just when the
    // game closes.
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
    // Sound starts switched on in a fresh data folder, so one tap turns it off.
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
    // The untouched switch must keep its own value, which shows that the two are stored apart.
    EXPECT_FALSE(Shown("SettingsPanel/Vibration/Off"));
}

TEST_F(GameFlow, FromTheSplashToALevelThatATouchStartsAndAKeyWins) {
    LevelManager& manager = Boot();
    ASSERT_TRUE(manager.CurrentLevel());
    EXPECT_EQ(manager.CurrentLevelIdx(), 0);
    Tap({540, 700});
    EXPECT_EQ(manager.CurrentLevel()->state, Level::State::Started);
    // The S key wins the running level at once, so the test needs no played candy.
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
    // Jumps to the last level, index count - 1, so that the next step runs past the end of the
    // list.
    resumed.LoadLevel(count - 1);
    const int last = resumed.CurrentLevelIdx();
    resumed.LoadNextLevel();
    // Past the end the pick must neither wrap round to index 0 nor repeat the level just played.
    EXPECT_NE(resumed.CurrentLevelIdx(), 0);
    EXPECT_NE(resumed.CurrentLevelIdx(), last);
}

// A level played by the bot through the whole game scene: the bar fills with the lick and then the cracks,
// the scrape's mixer level follows the needle and falls silent when it stops, and every crack sounds and
// gives a light pulse; the win gives the success pattern.
TEST_F(GameFlow, TheBarTheSoundsAndThePulsesFollowTheLevel) {
    LevelManager& manager = Boot();
    const Ref<AudioMixer> mixer = Resources::Load<AudioMixer>("Audio/Game");
    const Ref<Slider> bar = Menu("GamePanel/Bar/Track")->GetComponent<Slider>();
    const Ref<Crack> crack = FindComponent<Crack>();
    // Counted before play starts, to be compared with the number of light pulses at the end.
    const size_t pieces = crack->Pieces().size();
    CandyBot bot;
    // The loudness maxima start at the mixer's silent level of -80, and -1 marks the bar's value
    // at the end of the lick as not yet taken.
    float loudestLick = -80, barAtLickEnd = -1, lickAfterStop = -80;
    float barBefore = 0;
    bool barFell = false;
    // The cap of 3000 frames ends a run in which the bot gets stuck; the assertion after the loop
    // then reports it.
    for (int frame = 0; frame < 3000 && manager.CurrentLevel()->state != Level::State::Succeed; ++frame) {
        if (const std::optional<InputEvent> touch = bot.NextTouch()) backend.Script(0, *touch);
        RunFrames(1);
        float lick = 0;
        ASSERT_TRUE(mixer->GetFloat("LickVolume", lick));
        // The else branch catches the first frame after the lick and only that one, because the
        // stored value is no longer negative afterwards.
        if (crack->stageController->progress == Progress::lick) loudestLick = std::max(loudestLick, lick);
        else if (barAtLickEnd < 0) barAtLickEnd = bar->Value();
        // Well after the needle has gone, the scrape is silent.
        if (crack->stageController->progress == Progress::crack && crack->progress) lickAfterStop = std::max(lickAfterStop, lick);
        // Compares with the frame before and stays true once set, so a single backward step
        // anywhere in the level fails the test.
        barFell = barFell || bar->Value() < barBefore;
        barBefore = bar->Value();
    }
    ASSERT_EQ(manager.CurrentLevel()->state, Level::State::Succeed);
    EXPECT_GT(loudestLick, -20.0f) << "the scrape is heard while the needle licks";
    EXPECT_LE(lickAfterStop, -79.0f) << "and silent once the needle stops";
    EXPECT_FALSE(barFell);
    // The lick fills half the bar and the cracks the rest.
    EXPECT_NEAR(barAtLickEnd, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(barBefore, 0.94f) << "full (as the bar shows full) before the win";
    const Haptics& haptics = Haptics::Current();
    int pulses = 0;
    // The record keeps a limited number of requests, so the loop stops at whichever is smaller,
    // the number made or the number kept. The count is complete only while the whole level's
    // requests fit in the record.
    for (int i = 0; i < static_cast<int>(std::min<uint64_t>(haptics.RequestCount(), Haptics::RecordedCapacity)); ++i)
        pulses += haptics.Recent(i).kind == HapticKind::LightImpact;
    EXPECT_EQ(pulses, static_cast<int>(pieces));
    EXPECT_EQ(haptics.Recent(0).kind, HapticKind::Success);
    const Ref<AudioClip> success = Resources::Load<AudioClip>("Sounds/Success");
    EXPECT_EQ(AudioDevice::Current().LastPlay().clip, success->Id()) << "the jingle is the last sound";
}

} // namespace
