#include "Gameplay/Candy/Crack.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CandyWorld.h"
#include "Gameplay/Candy/StageController.h"
#include "Gameplay/Candy/kutu.h"
#include "Managers/LevelManager.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Runtime/Time.h"

using namespace Engine;
using Candy::Testing::CandyWorld;
using Velmora::EventBroadcastSystem::Types::Void;
using Velmora::Managers::LevelManager;
using Level = Game::Scripts::Play::Level;

namespace {

// Counts the raises of one event for as long as it lives.
class RaiseCounter final : public Velmora::EventBroadcastSystem::Listeners::IGameEventListener<Void> {
public:
    explicit RaiseCounter(Ref<Velmora::EventBroadcastSystem::Events::GameEvent> event) : _event(event) {
        _event->RegisterListener(this);
    }
    ~RaiseCounter() {
        if (_event) _event->UnregisterListener(this);
    }
    void OnEventRaised(Void) override {
        ++count;
        lastRaisedAt = Time::GameTime();
    }
    int count = 0;
    float lastRaisedAt = 0;

private:
    Ref<Velmora::EventBroadcastSystem::Events::GameEvent> _event;
};

// The fixture's outline samples to two points, (1, 0) and (-1, 0), on the "thin" strip along y = 0.
const Vec3 RightPoint{1, 0, -0.15f}, LeftPoint{-1, 0, -0.15f};

class CrackTest : public CandyWorld {
protected:
    // Holds the finger still, frame by frame, until `done` (at most five seconds).
    template <typename Done> void HoldUntil(Vec2 finger, Done done) {
        TouchDown(finger);
        RunFrames(1);
        TouchMove(finger);
        for (int frame = 0; frame < 300 && !done(); ++frame)
            RunFrames(1);
    }
};

TEST_F(CrackTest, TheFirstFrameSamplesTheOutlineAndHidesThePieces) {
    Start();
    ASSERT_EQ(crack->test->points.size(), 2u);
    EXPECT_EQ(crack->pieceHold, 2.0f);
    EXPECT_NEAR(crack->test->points[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(crack->test->points[0].z, -0.15f, 1e-5f);
    ASSERT_EQ(crack->Pieces().size(), 2u);
    for (const Ref<Piece>& piece : crack->Pieces())
        EXPECT_FALSE(piece->sceneObject().ActiveSelf());
}

TEST_F(CrackTest, NoTouchActsBeforeTheLevelStartsOrTheNeedleIsInPlace) {
    Start();
    EXPECT_FALSE(crack->GoodToGo()); // the level-load event has just set the stage
    const Vec3 needle = NeedlePosition();
    LickAt(RightPoint, 1.5f); // the level is loaded but not started
    EXPECT_TRUE(crack->GoodToGo());
    EXPECT_EQ(NeedlePosition(), needle);
    EXPECT_EQ(crack->test->points.size(), 2u);
    Release(RightPoint);
}

TEST_F(CrackTest, ATapOrTheMouseAloneNeverMovesTheNeedle) {
    Start();
    StartPlaying();
    const Vec3 needle = NeedlePosition();
    TouchDown(ScreenOf(RightPoint));
    RunFrames(1);
    TouchUp(ScreenOf(RightPoint));
    RunFrames(1);
    EXPECT_EQ(NeedlePosition(), needle);

    backend.MouseMove(ScreenOf(RightPoint));
    backend.MouseDown(0);
    RunSeconds(0.5f);
    backend.MouseUp(0);
    RunFrames(1);
    EXPECT_EQ(NeedlePosition(), needle);
    EXPECT_EQ(crack->test->points.size(), 2u);
}

TEST_F(CrackTest, AHeldFingerOverTheOutlineLicksThePointsUnderTheTip) {
    Start();
    StartPlaying();
    LickAt(RightPoint, 1.0f);
    // The needle sits 2.52 in front of the finger's hit on the strip (which the tilt moves a little).
    EXPECT_NEAR(NeedlePosition().z, -0.175f - Crack::NeedleDepth, 0.1f);
    ASSERT_EQ(crack->test->points.size(), 1u);
    EXPECT_NEAR(crack->test->points[0].x, -1.0f, 1e-5f);
    EXPECT_TRUE(crack->sparkle->ActiveSelf());
    EXPECT_TRUE(crack->needleAnim->Enabled());
    Release(RightPoint);
    EXPECT_FALSE(crack->sparkle->ActiveSelf());
    EXPECT_FALSE(crack->needleAnim->Enabled());
}

// The pieces' root tilts with the disc, so the middle piece behind the disc stays behind it.
TEST_F(CrackTest, AFingerOffTheOutlineTiltsWithoutLicking) {
    Start();
    StartPlaying();
    HoldAt({0, 2, -0.1f}, 1.0f);
    EXPECT_EQ(crack->test->points.size(), 2u);
    EXPECT_FALSE(crack->sparkle->ActiveSelf());
    EXPECT_NE(crack->lickRoot->LocalEulerAngles().y, 180.0f);
    EXPECT_EQ(crack->piecesRoot->transform().LocalEulerAngles(), crack->lickRoot->LocalEulerAngles());
}

// The tilt drifts toward the finger but never leaves its band, and the camera holder barely turns.
TEST_F(CrackTest, TheTiltAndTheSwayStayInsideTheirClamps) {
    Start();
    StartPlaying();
    const Ref<SceneObject> holder = World::Current().FindObject("Camera Holder");
    for (const Vec3 finger :
         {Vec3{-3, 0, -0.1f}, Vec3{3, 0, -0.1f}, Vec3{0, 3.5f, -0.1f}, Vec3{0, -3.5f, -0.1f}}) {
        HoldAt(finger, 8.0f);
        const Vec3 tilt = crack->lickRoot->LocalEulerAngles();
        EXPECT_GE(tilt.x, 0.0f) << finger.x << "," << finger.y;
        EXPECT_LE(tilt.x, 5.0f + 1e-3f);
        EXPECT_GE(tilt.y, 175.0f - 1e-3f);
        EXPECT_LE(tilt.y, 185.0f + 1e-3f);
        for (float angle :
             {holder->transform().LocalEulerAngles().x, holder->transform().LocalEulerAngles().y}) {
            const float signedAngle = angle > 180 ? angle - 360 : angle;
            EXPECT_LE(std::abs(signedAngle), 0.75f + 1e-3f);
        }
        Release(finger);
    }
    // A finger held far to the right turns the candy to the end of its band.
    HoldAt({3, 0, -0.1f}, 20.0f);
    EXPECT_NEAR(crack->lickRoot->LocalEulerAngles().y, 185.0f, 0.01f);
}

// 100 points: 95 packed within reach of one lick and 5 far away. The 94th removal leaves 6, under the limit
// of 7, and raises the event once, though the same pass goes on to remove the 95th.
TEST_F(CrackTest, TheLimitIsPassedOnceAndTheWalkFinishes) {
    Start([] {
        Ref<Mesh> outline = Resources::Load<Mesh>("Meshes/Outline");
        outline->vertices.clear();
        outline->triangles.clear();
        auto facing = [&](Vec3 a) {
            const auto base = static_cast<uint32_t>(outline->vertices.size());
            outline->vertices.insert(outline->vertices.end(),
                                     {a, a + Vec3{0.01f, 0, 0}, a + Vec3{0, 0.01f, 0}});
            outline->triangles.insert(outline->triangles.end(), {base, base + 1, base + 2});
        };
        for (int i = 0; i < 95; ++i)
            facing({-1.0f - 0.002f * static_cast<float>(i), 0.05f * static_cast<float>(i % 3), 0});
        for (int i = 0; i < 5; ++i)
            facing({1.0f + 0.3f * static_cast<float>(i), 0, 0});
    });
    RaiseCounter lickComplete(Event("LickComplete"));
    ASSERT_EQ(crack->pieceHold, 100.0f);
    StartPlaying();
    LickAt({1.1f, 0.05f, -0.15f}, 1.0f);
    EXPECT_EQ(crack->test->points.size(), 5u);
    EXPECT_EQ(lickComplete.count, 1);
    EXPECT_FALSE(crack->progress);
    EXPECT_FALSE(crack->needle->sceneObject().ActiveSelf());
    // Opened again while the stage is still the lick, the controller licks on but never completes twice.
    crack->stageController->progress = Progress::lick;
    crack->progress = true;
    LickAt({-1.0f, 0, -0.15f}, 0.5f);
    EXPECT_LT(crack->test->points.size(), 5u);
    EXPECT_EQ(lickComplete.count, 1);
}

// Lick, the transition, two cracks, the completion and, two seconds later, the level's success.
TEST_F(CrackTest, ALevelIsPlayedFromLickToSuccess) {
    Start();
    RaiseCounter lickComplete(Event("LickComplete")), crackComplete(Event("CrackComplete"));
    StartPlaying();
    LickAt(RightPoint, 1.0f);
    LickAt(LeftPoint, 1.5f);
    EXPECT_EQ(lickComplete.count, 1);
    EXPECT_EQ(crack->stageController->progress, Progress::crack);
    for (const Ref<Piece>& piece : crack->Pieces())
        EXPECT_TRUE(piece->sceneObject().ActiveSelf());
    const Ref<SceneObject> disc = World::Current().FindObject("Disc");
    RunSeconds(2.6f); // shaken for a second, slid for a second and a half
    EXPECT_TRUE(crack->progress);
    EXPECT_FALSE(disc->ActiveSelf());

    const Ref<SceneObject> pieceA = World::Current().FindObject("PieceA");
    const Ref<SceneObject> pieceB = World::Current().FindObject("PieceB");
    HoldAt(pieceA->transform().Position() - Vec3{0, 0, 0.5f}, 0.1f);
    EXPECT_FALSE(pieceA->GetComponent<Rigidbody>()->kinematic);
    EXPECT_EQ(crack->Pieces().size(), 1u);
    HoldAt(pieceB->transform().Position() - Vec3{0, 0, 0.5f}, 0.25f); // cracks once 0.2 s were held
    EXPECT_EQ(crack->Pieces().size(), 0u);
    EXPECT_EQ(crackComplete.count, 1);
    EXPECT_FALSE(crack->progress);
    EXPECT_EQ(crack->stageController->progress, Progress::end);
    Release(pieceB->transform().Position());

    const Ref<Level> level = LevelManager::Instance().CurrentLevel();
    while (Time::GameTime() < crackComplete.lastRaisedAt + 1.95f)
        RunFrames(1);
    EXPECT_EQ(level->state, Level::State::Started);
    RunSeconds(0.1f);
    EXPECT_EQ(level->state, Level::State::Succeed);
    EXPECT_TRUE(log.Contains("burda"));
}

TEST_F(CrackTest, OnlyHeldTouchesOnPiecesCrackAtMostOncePerInterval) {
    Start();
    StartPlaying();
    LickAt(RightPoint, 1.0f);
    LickAt(LeftPoint, 1.5f);
    Release(LeftPoint);
    RunSeconds(2.6f);
    const Ref<SceneObject> pieceA = World::Current().FindObject("PieceA");
    const Vec3 onA = pieceA->transform().Position() - Vec3{0, 0, 0.5f};
    TouchDown(ScreenOf(onA));
    RunFrames(1);
    TouchUp(ScreenOf(onA));
    RunFrames(1);
    EXPECT_EQ(crack->Pieces().size(), 2u); // a tap never cracks
    HoldAt({0, 0, -0.05f}, 0.5f);          // the middle piece is no piece
    EXPECT_EQ(crack->Pieces().size(), 2u);
}

// One held frame moves each follower by its own rate: the needle closes a sixth of its gap (rate 10 at 60
// frames a second); the candy turns by elapsed x 0.5 and the camera holder by elapsed / 6 of the way to their
// looks. The tilt aims one unit to the right of the finger, so a finger just left of the middle still looks
// along +x, a quarter turn away.
TEST_F(CrackTest, OneHeldFrameMovesTheNeedleTheTiltAndTheSwayByTheirRates) {
    Start();
    StartPlaying();
    const Ref<SceneObject> holder = World::Current().FindObject("Camera Holder");
    const Vec2 finger = ScreenOf({-0.5f, 0, -0.15f});
    const Vec3 before = NeedlePosition();
    TouchDown(finger);
    RunFrames(1);
    TouchMove(finger);
    RunFrames(1);
    const Vec3 afterOne = NeedlePosition();
    EXPECT_NEAR(crack->lickRoot->LocalEulerAngles().y, 180.675f, 0.05f);
    EXPECT_NEAR(holder->transform().LocalEulerAngles().y, 0.225f, 0.02f);
    RunSeconds(3);
    const Vec3 rest = NeedlePosition();
    EXPECT_NEAR(Vec3::Distance(afterOne, rest) / Vec3::Distance(before, rest), 5.0f / 6.0f, 0.03f);
}

// The placement ends as soon as the model is within 0.1 of its pose, not once it is exactly there.
TEST_F(CrackTest, TheNeedleIsReadyOnceItsModelIsWithinATenthOfItsPose) {
    Start();
    for (int frame = 0; frame < 120 && !crack->GoodToGo(); ++frame)
        RunFrames(1);
    ASSERT_TRUE(crack->GoodToGo());
    const float left = crack->needle->GetChild(0).GetChild(0).LocalPosition().Length();
    EXPECT_LT(left, 0.1f);
    EXPECT_GT(left, 0.01f);
}

// The tip's own ray passes just above the strip and meets nothing (the candy body ends a little lower, still
// under the finger); the ray 0.05 below it meets the strip, and the point under it is licked.
TEST_F(CrackTest, ARayBesideTheTipLicksWhereTheTipItselfSeesNothing) {
    Start([] {
        const Ref<SceneObject> level = Resources::Load<SceneObject>("Levels/Level0");
        const Ref<BoxCollider> body = level->transform().Find("Candy/Disc")->GetComponent<BoxCollider>();
        body->size = {8, 3.29f, 0.2f};
        body->center = {0, 0.29f - 3.29f / 2, 0};
    });
    StartPlaying();
    // Comes in from beyond the strip's end, then slides along just above it.
    LickAt({3, 0.33f, -0.15f}, 1.0f);
    EXPECT_EQ(crack->test->points.size(), 2u);
    LickAt({1, 0.33f, -0.15f}, 1.0f);
    ASSERT_EQ(crack->test->points.size(), 1u);
    EXPECT_NEAR(crack->test->points[0].x, -1.0f, 1e-5f);
}

// A finger kept down through the transition: the crack step hides the sparkle the lick left on.
TEST_F(CrackTest, TheCrackStageHidesTheSparkleTheLickLeftOn) {
    Start();
    StartPlaying();
    LickAt(RightPoint, 1.0f);
    LickAt(LeftPoint, 1.5f);
    EXPECT_TRUE(crack->sparkle->ActiveSelf()) << "the last lick shows it, and the gate then closes";
    RunSeconds(2.6f);
    ASSERT_TRUE(crack->progress);
    EXPECT_FALSE(crack->sparkle->ActiveSelf());
    EXPECT_FALSE(crack->needleAnim->Enabled());
}

class CrackStageTest : public CrackTest {
protected:
    void SetUp() override {
        Start();
        StartPlaying();
        LickAt(RightPoint, 1.0f);
        LickAt(LeftPoint, 1.5f);
        Release(LeftPoint);
        RunSeconds(2.6f);
        ASSERT_TRUE(crack->progress);
        ASSERT_EQ(crack->Pieces().size(), 2u);
    }
    Vec3 On(const char* piece) const {
        return World::Current().FindObject(piece)->transform().Position() - Vec3{0, 0, 0.5f};
    }
};

// A finger that slides from one piece to the next cracks the second only once 0.2 s have passed since the
// first crack.
TEST_F(CrackStageTest, ASlidingFingerCracksAtMostOncePerInterval) {
    TouchDown(ScreenOf(On("PieceA")));
    RunFrames(1);
    TouchMove(ScreenOf(On("PieceA")));
    RunFrames(1);
    ASSERT_EQ(crack->Pieces().size(), 1u) << "the first crack needs no wait";
    TouchMove(ScreenOf(On("PieceB")));
    RunSeconds(0.15f);
    EXPECT_EQ(crack->Pieces().size(), 1u);
    RunSeconds(0.1f);
    EXPECT_EQ(crack->Pieces().size(), 0u);
}

// In this stage the tilt looks along the finger's direction, not away from it as in the lick stage, and turns
// the pieces with the candy: the same finger that drives the lick to 185 drives the crack to 175.
TEST_F(CrackStageTest, TheTiltTurnsTheOtherWayAndCarriesThePieces) {
    HoldAt({0, 0, -0.05f}, 20.0f); // the middle piece, which is no piece
    EXPECT_NEAR(crack->lickRoot->LocalEulerAngles().y, 175.0f, 0.01f);
    EXPECT_NEAR(crack->piecesRoot->transform().LocalEulerAngles().y, 175.0f, 0.01f);
    EXPECT_EQ(crack->Pieces().size(), 2u);
}

// The transition after the lick: the first stage object jitters close to its rest for a second, snaps back,
// slides to its forward x 2 (as a local position) for a second and a half, and only then is hidden and the
// controller re-armed; the mid-stage effect shows for 2 seconds with its holder's rotation reset.
TEST_F(CrackTest, TheTransitionShakesSlidesAndReArmsAfterTwoAndAHalfSeconds) {
    Start([] {
        Resources::Load<SceneObject>("Levels/Level0")->transform().Find("Effects")->SetLocalEulerAngles({0, 30, 0});
    });
    RaiseCounter lickComplete(Event("LickComplete"));
    StartPlaying();
    LickAt(RightPoint, 1.0f);
    HoldUntil(CandyBot::FingerForTipOver(*crack, LeftPoint), [&] { return lickComplete.count > 0; });
    ASSERT_EQ(lickComplete.count, 1);
    const Ref<SceneObject> disc = World::Current().FindObject("Disc");
    const Ref<SceneObject> midStage = World::Current().FindObject("MidStage");
    EXPECT_TRUE(midStage->ActiveSelf());
    EXPECT_EQ(World::Current().FindObject("Effects")->transform().LocalEulerAngles(), Vec3::Zero());
    const Vec3 target = disc->transform().Forward() * 2.0f;
    float jitter = 0;
    while (Time::GameTime() < lickComplete.lastRaisedAt + 0.9f) {
        RunFrames(1);
        jitter = std::max(jitter, disc->transform().LocalPosition().Length());
    }
    EXPECT_GT(jitter, 0.0f);
    EXPECT_LT(jitter, 5.0f / 60.0f);
    while (!crack->progress && Time::GameTime() < lickComplete.lastRaisedAt + 4)
        RunFrames(1);
    EXPECT_NEAR(Time::GameTime() - lickComplete.lastRaisedAt, 2.5f, 0.05f);
    EXPECT_FALSE(disc->ActiveSelf());
    EXPECT_LT(Vec3::Distance(disc->transform().LocalPosition(), target), 0.01f);
    EXPECT_FALSE(midStage->ActiveSelf()) << "the effect is hidden 2 s after it was shown";
}

// The completion spin writes its debug line for the first 0.7 s and has settled the middle piece by 1.4 s.
TEST_F(CrackStageTest, TheMiddlePieceSpinsForSevenTenthsOfASecondThenSettles) {
    HoldAt(On("PieceA"), 0.1f);
    log.Clear();
    HoldUntil(ScreenOf(On("PieceB")), [&] { return !crack->progress; });
    RunSeconds(1.5f);
    size_t lines = 0;
    for (const LogEntry& entry : log.Entries())
        lines += entry.message == "burda" ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(lines), 0.7 * 60, 2.0);
    const Transform& middle = World::Current().FindObject("Middle")->transform();
    EXPECT_TRUE(Quat::Approximately(middle.LocalRotation(), Quat::Identity())) << middle.LocalEulerAngles().ToString();
}

} // namespace

namespace {

// Broken levels play on without a crash, and the log names what is wrong.
TEST_F(CrackTest, AnOutlineWithoutPointsIsNamedAndNeverCompletes) {
    Start([] {
        Ref<Mesh> outline = Resources::Load<Mesh>("Meshes/Outline");
        outline->vertices.clear();
        outline->triangles.clear();
    });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Level0/Candy/Disc/Outline (test) gave no points"));
    RaiseCounter lickComplete(Event("LickComplete"));
    StartPlaying();
    LickAt(RightPoint, 1.0f);
    EXPECT_EQ(lickComplete.count, 0);
}

TEST_F(CrackTest, AMissingStageSetEventIsNamedAndKeepsTheGateClosed) {
    Start([] { Resources::Load<SceneObject>("Levels/Level0")->GetComponent<kutu>()->stageSet = {}; });
    EXPECT_TRUE(log.Contains("Level0 (kutu): 'stageSet' is not set"));
    LevelManager::Instance().CurrentLevel()->OnFirstTouch();
    RunSeconds(2);
    EXPECT_FALSE(crack->GoodToGo());
}

} // namespace
