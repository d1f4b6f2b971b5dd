// Vibrations: which kind each reaction plays, the 0.1 s rate limit on game time, and the switches.
#include "Managers/FeedbackManager.h"
#include "Managers/ManagerWorld.h"
#include "Managers/PersistManager.h"
#include "Platform/Content/ResponseList.h"
#include "Platform/Haptics/Haptics.h"
#include "Platform/Runtime/Time.h"

using namespace Engine;
using Velmora::Managers::FeedbackManager;
using Velmora::Managers::HapticType;
using Velmora::Managers::PersistManager;

namespace {

class FeedbackManagerTest : public Velmora::Testing::ManagerWorld {
protected:
    FeedbackManagerTest() : feedback(FeedbackManager::Instance()) {
        PersistManager::Instance();
        // Requests in the first 0.1 s of game time are dropped, so half a second passes before a
        // test makes its first one.
        RunSeconds(0.5f);
    }
    uint64_t Vibrations() { return Haptics::Current().RequestCount(); }
    // Advances time in a single frame of the given length. The frame time stays changed
    // afterwards, so later frames run at it until it is set again.
    void Wait(float seconds) {
        backend.SetFrameTime(seconds);
        RunFrames(1);
    }

    FeedbackManager& feedback;
};

TEST_F(FeedbackManagerTest, EachWiredReactionPlaysItsKind) {
    struct Case {
        const char* reaction;
        HapticKind kind;
    };
    for (Case c :
         {Case{"OnLevelSuccess", HapticKind::Success}, Case{"OnLevelFail", HapticKind::Failure},
          Case{"OnEnemyTakeDamage", HapticKind::LightImpact}, Case{"OnEnemyKill", HapticKind::MediumImpact},
          Case{"OnPlayerTakeDamage", HapticKind::MediumImpact}}) {
        ResponseList<> response;
        response.AddTarget(feedback, c.reaction);
        response.Invoke();
        const HapticRequest& played = Haptics::Current().Recent(0);
        EXPECT_EQ(played.kind, c.kind) << c.reaction;
        EXPECT_TRUE(played.fallbackToRegularVibration);
        EXPECT_FALSE(played.rumbleGamepad);
        EXPECT_EQ(played.gamepadId, -1);
        // Twice the delay, so that the next reaction is not dropped by the limit.
        Wait(0.2f);
    }
    EXPECT_EQ(Vibrations(), 5u);
}

TEST_F(FeedbackManagerTest, AnyKindCanBeWiredByItsNumber) {
    ResponseList<> response;
    response.AddTarget(feedback, "GenerateHaptic", Argument::Of(9));
    response.Invoke();
    ASSERT_EQ(Vibrations(), 1u);
    // Number 9 gives the kind None, and it still counts as a request and goes through the same
    // rate limit.
    EXPECT_EQ(Haptics::Current().Recent(0).kind, HapticKind::None);
    Wait(0.2f);
    feedback.GenerateHaptic(HapticType::RigidImpact);
    EXPECT_EQ(Haptics::Current().Recent(0).kind, HapticKind::RigidImpact);
}

TEST_F(FeedbackManagerTest, OnlyAGapShorterThanTheDelayDropsARequest) {
    struct Case {
        float gap;
        uint64_t played;
    };
    // The pair 0.0999 and 0.1 pins the limit: any allowance for rounding must be smaller than
    // 0.0001 s.
    for (Case c : {Case{0.05f, 1}, Case{0.0999f, 1}, Case{0.1f, 2}, Case{0.2f, 2}}) {
        // A full second clears the delay left by the previous case, so the first request of each
        // case plays.
        Wait(1);
        const uint64_t before = Vibrations();
        feedback.OnEnemyTakeDamage();
        Wait(c.gap);
        feedback.OnEnemyTakeDamage();
        EXPECT_EQ(Vibrations() - before, c.played) << "gap " << c.gap;
    }
}

// A gap of exactly the delay, added up from ordinary frame times late in a session, may land a hair short in
// float; it still plays.
TEST_F(FeedbackManagerTest, ADelayAddedUpFromFramesStillPlays) {
    for (const int frames : {6, 10, 3}) {
        // Time only moves forward in one world. After the first frame count has passed 300 s, the
        // inner loop below has nothing to wait for, and the remaining cases run later still.
        for (float start : {10.0f, 100.0f, 300.0f}) {
            Wait(0.5f);
            while (Engine::Time::GameTime() < start)
                Wait(0.5f);
            const uint64_t before = Vibrations();
            feedback.OnEnemyTakeDamage();
            // The delay is split into equal frames, for example six of about 0.0167 s, whose float
            // sum can differ slightly from 0.1.
            backend.SetFrameTime(0.1f / static_cast<float>(frames));
            RunFrames(static_cast<uint64_t>(frames));
            feedback.OnEnemyTakeDamage();
            EXPECT_EQ(Vibrations() - before, 2u) << frames << " frames after " << start << " s";
        }
    }
}

TEST_F(FeedbackManagerTest, TheFirstTenthOfASecondIsQuiet) {
    world.reset();
    // A new world starts the game clock at zero. The fixture's feedback reference belongs to the
    // destroyed world, so from here only early may be used.
    world = std::make_unique<World>();
    FeedbackManager& early = FeedbackManager::Instance();
    early.OnLevelSuccess();
    Wait(0.05f);
    early.OnLevelSuccess();
    EXPECT_EQ(Vibrations(), 0u);
    Wait(0.05f);
    early.OnLevelSuccess();
    EXPECT_EQ(Vibrations(), 1u);
}

TEST_F(FeedbackManagerTest, SwitchedOffNothingPlaysAndTheLimitClockStands) {
    feedback.OnLevelSuccess();
    Wait(0.5f);
    PersistManager::Instance().SetHapticsEnabled(false);
    feedback.OnLevelSuccess();
    EXPECT_EQ(Vibrations(), 1u);
    // 0.05 s after the refused request but 0.55 s after the one that played. The next request
    // plays because only played ones restart the delay.
    Wait(0.05f);
    PersistManager::Instance().SetHapticsEnabled(true);
    feedback.OnLevelSuccess();
    EXPECT_EQ(Vibrations(), 2u) << "the dropped request did not restart the delay";
}

TEST_F(FeedbackManagerTest, WhilePausedOneVibrationIsAllThereIs) {
    // With the time scale at zero, the full second below adds nothing to game time, so the second
    // request still falls within the delay of the first. After the scale is restored, 0.1 s is
    // enough.
    Time::SetTimeScale(0);
    feedback.OnEnemyKill();
    Wait(1);
    feedback.OnEnemyKill();
    EXPECT_EQ(Vibrations(), 1u);
    Time::SetTimeScale(1);
    Wait(0.1f);
    feedback.OnEnemyKill();
    EXPECT_EQ(Vibrations(), 2u);
}

} // namespace
