/*
 * Sends broadcasts through the crack manager and watches how the listening pieces react over
 * simulated frames: whether they fall, when they are destroyed and whether they still subscribe.
 * Each test starts with three pieces that have already run one frame, so the subscriber count
 * begins at 3. A reference tests false once its object is destroyed, which is how the tests detect
 * removal.
 */
#include "Gameplay/Candy/Piece.h"

#include <gtest/gtest.h>

#include "Gameplay/Candy/CrackManager.h"
#include "Platform/Runtime/Time.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Two kinematic pieces side by side, and one authored without its rigid body.
constexpr const char* PiecesTemplate = R"({"template": {"name": "Pieces", "children": [
    {"name": "Left", "tag": "Piece", "transform": {"position": [-2, 0, 0]}, "components": [
        {"type": "Rigidbody", "fields": {"kinematic": true}}, {"type": "BoxCollider"}, {"type": "Piece"}]},
    {"name": "Right", "tag": "Piece", "transform": {"position": [2, 0, 0]}, "components": [
        {"type": "Rigidbody", "fields": {"kinematic": true}}, {"type": "BoxCollider"}, {"type": "Piece"}]},
    {"name": "Bare", "tag": "Piece", "transform": {"position": [6, 0, 0]}, "components": [
        {"type": "BoxCollider"}, {"type": "Piece"}]}]}})";

class PieceTest : public Testing::HeadlessWorld {
protected:
    void SetUp() override {
        // A fixed 0.02 s step makes frame counts convert to time: 20 frames are 0.4 s of falling.
        // The removal check's tolerance depends on it.
        backend.SetFrameTime(0.02f);
        root = LoadText(PiecesTemplate);
        ASSERT_TRUE(root);
        left = World::Current().FindObject("Left");
        right = World::Current().FindObject("Right");
        bare = World::Current().FindObject("Bare");
        RunFrames(1);
    }

    Ref<SceneObject> root, left, right, bare;
};

TEST_F(PieceTest, EveryPieceListensBeforeItsFirstFrame) {
    Ref<SceneObject> fresh = LoadText(PiecesTemplate);
    // Three from the fixture, three just instantiated and not yet through a frame.
    EXPECT_EQ(CrackManager::Instance().SubscriberCount(), 6u);
    // Deactivating the parent unsubscribes its three pieces at once, with no frame in between.
    fresh->SetActive(false);
    EXPECT_EQ(CrackManager::Instance().SubscriberCount(), 3u);
}

// The candy controller hides the pieces on its first frame and shows them when the lick stage ends.
TEST_F(PieceTest, APieceHiddenAndShownAgainStillFalls) {
    root->SetActive(false);
    // Nobody is subscribed while the pieces are hidden, so this broadcast must be lost rather than
    // replayed when they are shown.
    CrackManager::Instance().Cracked(left);
    root->SetActive(true);
    EXPECT_EQ(CrackManager::Instance().SubscriberCount(), 3u);
    RunFrames(5);
    EXPECT_FLOAT_EQ(left->transform().Position().y, 0);
    CrackManager::Instance().Cracked(left);
    RunFrames(20);
    EXPECT_LT(left->transform().Position().y, -0.1f);
}

TEST_F(PieceTest, OnlyTheBroadcastPieceFallsAndIsRemovedAfterTheDelay) {
    const float crackedAt = Time::GameTime();
    CrackManager::Instance().Cracked(left);
    RunFrames(20);
    EXPECT_LT(left->transform().Position().y, -0.1f);
    EXPECT_FLOAT_EQ(right->transform().Position().y, 0);
    EXPECT_TRUE(right->GetComponent<Rigidbody>()->kinematic);

    // The 2 s bound ends the loop even if the piece is never removed.
    while (left && Time::GameTime() < crackedAt + 2)
        RunFrames(1);
    EXPECT_FALSE(left);
    // Removal lands on a frame boundary, so it may come up to one 0.02 s frame late; the extra
    // 0.001 absorbs rounding.
    EXPECT_NEAR(Time::GameTime() - crackedAt, Piece::HideDelaySeconds, 0.021f);
    EXPECT_TRUE(right);
    EXPECT_EQ(CrackManager::Instance().SubscriberCount(), 2u);
}

TEST_F(PieceTest, ThePauseStopsTheWait) {
    CrackManager::Instance().Cracked(left);
    Time::SetTimeScale(0);
    // Longer than the whole delay, so a wait that ignored the time scale would have removed the
    // piece by now.
    RunSeconds(3);
    EXPECT_TRUE(left);
    Time::SetTimeScale(1);
    RunSeconds(1.6f);
    EXPECT_FALSE(left);
}

TEST_F(PieceTest, ABroadcastTwiceWhileFallingIsHarmless) {
    CrackManager::Instance().Cracked(left);
    RunSeconds(1);
    CrackManager::Instance().Cracked(left);
    // 1.6 s after the first broadcast but only 0.6 s after the second: the repeat must not restart
    // the wait.
    RunSeconds(0.6f);
    EXPECT_FALSE(left);
    // Leaves time for a second removal, had one been queued, to show up as a logged error.
    RunSeconds(1.5f);
    EXPECT_TRUE(right);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PieceTest, ABroadcastOfAnythingElseChangesNothing) {
    // The root is the pieces' parent, so this shows that a broadcast does not reach down to
    // children.
    CrackManager::Instance().Cracked(root);
    CrackManager::Instance().Cracked(Ref<SceneObject>());
    RunSeconds(2);
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    EXPECT_FLOAT_EQ(left->transform().Position().y, 0);
}

TEST_F(PieceTest, ARemovedPieceNoLongerListens) {
    DestroyImmediate(left);
    EXPECT_EQ(CrackManager::Instance().SubscriberCount(), 2u);
    // Under the address sanitizer a call into the freed piece would fail here.
    CrackManager::Instance().Cracked(right);
    RunSeconds(2);
    EXPECT_FALSE(right);
}

TEST_F(PieceTest, APieceWithoutARigidBodyIsReportedByName) {
    CrackManager::Instance().Cracked(bare);
    EXPECT_TRUE(log.Contains("Piece Pieces/Bare has no Rigidbody"));
    // The broadcast goes on to the pieces after it.
    CrackManager::Instance().Cracked(right);
    RunSeconds(2);
    // Lacking a body stops the fall, not the removal.
    EXPECT_FALSE(bare);
    EXPECT_FALSE(right);
}

} // namespace
