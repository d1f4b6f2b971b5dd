// The first level's tutorial hand in the shipped game: it traces over the candy until the first touch, it presses
// on a piece once the pieces show until a finger comes down, and other levels show no hand.
#include <string>

#include "Framework/Events/GameEvent.h"
#include "Managers/Level.h"
#include "Managers/LevelManager.h"
#include "Platform/Content/Resources.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/Storage/TempFolder.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Game::Scripts::Play::Level;
using Velmora::EventBroadcastSystem::Events::GameEvent;
using Velmora::Managers::LevelManager;

namespace {

// Boots the game from its real assets in a headless world and checks where and when the tutorial
// hand is visible. The tests call Boot first, which loads scene 0 and runs frames until the
// current level is loaded; the hand is then looked up by its path under Canvas. Showing and
// Fingertip read the state of that object, and the tests move the game on with frames, events or
// touches between two reads.
class Tutorial : public Testing::HeadlessWorld {
protected:
    Tutorial() {
        UseAssets(std::string(VELMORA_SOURCE_DIR) + "/assets");
        // Storage is pointed at the temporary folder before Boot loads any scene, so nothing is
        // read from or written to the player's real data folder.
        DataFolder::SetOverride(data.Path());
        Preferences::ResetShared();
        world->GetInput().screenSize = {540, 960};
    }
    ~Tutorial() override {
        // The world goes first, while the override is still set, so anything it stores on the way
        // down lands in the temporary folder. That folder is a member and outlives this body.
        world.reset();
        Preferences::ResetShared();
        DataFolder::Clear();
    }
    void Boot() {
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadNow(0, &error)) << error;
        // Loading may take several frames; the loop stops at the first one with a loaded level and
        // gives up after 30.
        for (int frame = 0; frame < 30 && !Loaded(); ++frame)
            RunFrames(1);
        ASSERT_TRUE(Loaded());
    }
    bool Loaded() {
        auto* manager = FindComponent<LevelManager>().TryGet();
        // During the first frames the manager or its level may not exist yet, so each is checked
        // before the state is read.
        return manager && manager->CurrentLevel() && manager->CurrentLevel()->state == Level::State::Loaded;
    }
    SceneObject& Hand(const char* path) {
        return world->FindObject("Canvas")->transform().Find(path)->sceneObject();
    }
    bool Showing(const char* path) {
        SceneObject& hand = Hand(path);
        // Either an inactive object (or parent) or a disabled image hides the hand, so both must
        // be on.
        return hand.ActiveInHierarchy() && hand.GetComponent<Image>()->Enabled();
    }
    // Where the fingertip (the hand's pivot) is on screen.
    Vec2 Fingertip(const char* path) {
        const Ref<RectTransform> layout = Hand(path).GetComponent<RectTransform>();
        const Rect rect = layout->ScreenRect();
        // The pivot is a fraction of the rect: with x 100, width 80 and pivot.x 0.25 the tip is at
        // 120.
        return {rect.x + rect.width * layout->pivot.x, rect.y + rect.height * layout->pivot.y};
    }

    Testing::TempFolder data;
};

TEST_F(Tutorial, TheHandTracesOverTheCandyOfTheFirstLevelUntilTheFirstTouch) {
    Boot();
    RunSeconds(0.5f);
    ASSERT_TRUE(Showing("TutorialPanel/Hand"));
    const Vec2 before = Fingertip("TutorialPanel/Hand");
    RunSeconds(0.5f);
    const Vec2 after = Fingertip("TutorialPanel/Hand");
    EXPECT_GT(Vec2::Distance(before, after), 20.0f) << "the hand moves along the outline";
    // On the 540 by 960 screen the tip must stay within x 54 to 486 and y 240 to 720.
    for (const Vec2 tip : {before, after}) {
        EXPECT_GT(tip.x, 540 * 0.1f);
        EXPECT_LT(tip.x, 540 * 0.9f);
        EXPECT_GT(tip.y, 960 * 0.25f) << "below the HUD, on the candy";
        EXPECT_LT(tip.y, 960 * 0.75f);
    }
    EXPECT_FALSE(Showing("GamePanel/CrackHint")) << "no piece to press yet";
}

TEST_F(Tutorial, OnceThePiecesShowTheHandPressesOnePieceUntilAFingerComesDown) {
    Boot();
    LevelManager::Instance().CurrentLevel()->OnFirstTouch();
    // Raising the shared event asset stands in for tracing the candy, and follows the first touch
    // as it would in play.
    Resources::Load<GameEvent>("Events/LickComplete")->Raise();
    bool shown = false;
    // Polls for up to 240 frames, so the test doesn't depend on the exact delay before the
    // reminder.
    for (int frame = 0; frame < 240 && !shown; ++frame) {
        RunFrames(1);
        shown = Showing("GamePanel/CrackHint");
    }
    ASSERT_TRUE(shown) << "the reminder comes up once the pieces show";
    const Vec2 tip = Fingertip("GamePanel/CrackHint");
    TouchDown(tip);
    RunFrames(1);
    EXPECT_FALSE(Showing("GamePanel/CrackHint")) << "out of the way of the finger";
}

TEST_F(Tutorial, OtherLevelsShowNoHand) {
    Boot();
    LevelManager::Instance().LoadLevel(1);
    RunSeconds(1);
    // Showing is also false under an inactive panel, so this proves that the hand itself is
    // hidden.
    EXPECT_TRUE(Hand("TutorialPanel").ActiveInHierarchy()) << "the hint itself still shows";
    EXPECT_FALSE(Showing("TutorialPanel/Hand"));
}

} // namespace
