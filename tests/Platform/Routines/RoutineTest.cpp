/*
 * Checks when coroutine routines owned by a script component start, resume and end. Runner's
 * coroutines append to its steps list, often with a frame or physics step number, so a test can
 * compare the moments of resumption with an expected list. StartRoutine runs a coroutine up to its
 * first wait, and RunFrames then advances the headless world to resume it. LiveCount tells whether
 * the world still holds a routine that finished, threw or was stopped.
 */
#include <string>
#include <vector>

#include "Platform/Content/Reflection.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class Runner : public ScriptComponent {
public:
    std::vector<std::string> steps;

    // Each entry is followed by a wait, so Frames(3) writes frames 0, 1 and 2 and needs a third
    // resumption to write "done". With a count of 0 it would end without suspending.
    FrameRoutine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            steps.push_back("frame " + std::to_string(i) + " @" + std::to_string(Time::FrameCount()));
            co_await NextFrame{};
        }
        steps.push_back("done");
    }
    FrameRoutine PhysicsSteps(int count) {
        for (int i = 0; i < count; ++i) {
            steps.push_back("step @" + std::to_string(World::Current().GetClock().physicsStepCount));
            co_await NextPhysicsStep{};
        }
        steps.push_back("done");
    }
    FrameRoutine Wait(float seconds) {
        steps.push_back("start @" + std::to_string(Time::FrameCount()));
        co_await Seconds{seconds};
        steps.push_back("waited @" + std::to_string(Time::FrameCount()));
    }
    FrameRoutine Throws() {
        steps.push_back("before");
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    // The handle comes by pointer because StartRoutine returns it only after the first step has
    // run. The wait before StopRoutine puts the read of *self after that assignment, and the
    // handle must outlive the routine.
    FrameRoutine StopsItself(RoutineHandle* self) {
        steps.push_back("run");
        co_await NextFrame{};
        StopRoutine(*self);
        // Stopping does not cut the running body short: it goes on to its next wait and is not
        // resumed from there.
        steps.push_back("after stop");
        co_await NextFrame{};
        steps.push_back("never");
    }
};

} // namespace

VELMORA_REGISTER(Runner) {
    type.Base<ScriptComponent>();
}

namespace {

class Routines : public Testing::HeadlessWorld {
protected:
    Routines() { backend.SetFrameTime(0.02f); }
    // This initializer runs after the HeadlessWorld base is built and before the constructor body,
    // and gtest builds a new fixture per test, so steps starts out empty.
    Ref<Runner> runner = SceneObject::Create("Runner")->AddComponent<Runner>();
    using Steps = std::vector<std::string>;
};

TEST_F(Routines, FirstStepRunsInsideStartThenOnePerFrame) {
    RunFrames(1);
    runner->StartRoutine(runner->Frames(3));
    EXPECT_EQ(runner->steps, (Steps{"frame 0 @1"}));
    RunFrames(3);
    EXPECT_EQ(runner->steps, (Steps{"frame 0 @1", "frame 1 @2", "frame 2 @3", "done"}));
    EXPECT_EQ(World::Current().Routines().LiveCount(), 0u);
}

TEST_F(Routines, PhysicsStepWaitsResumeInEachStep) {
    backend.SetFrameTime(0.04f); // two physics steps per frame
    runner->StartRoutine(runner->PhysicsSteps(3));
    RunFrames(1);
    // "step @0" is written inside StartRoutine. The frame's two physics steps each resume the
    // routine once, with the count already advanced, giving 1 and 2; the third wait ends in the
    // next frame.
    EXPECT_EQ(runner->steps, (Steps{"step @0", "step @1", "step @2"}));
    RunFrames(1);
    EXPECT_EQ(runner->steps.back(), "done");
}

struct WaitCase {
    const char* name;
    float seconds;
    float timeScale;
    int framesToRun;
    bool expectWaited;
};

class TimedWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TimedWaits, CountGameTimeAndAlwaysSuspendAtLeastOnce) {
    const WaitCase& c = GetParam();
    RunFrames(1);
    Time::SetTimeScale(c.timeScale);
    runner->StartRoutine(runner->Wait(c.seconds));
    EXPECT_EQ(runner->steps.size(), 1u) << "a wait never finishes inside the call that starts it";
    RunFrames(static_cast<uint64_t>(c.framesToRun));
    EXPECT_EQ(runner->steps.size() == 2, c.expectWaited);
}

// At 0.02 s per frame, four frames make 0.08 s and five make 0.10 s. Double speed adds 0.04 s per
// frame, so three frames make 0.12 s, while a scale of 0 adds nothing in 50 frames.
INSTANTIATE_TEST_SUITE_P(Table, TimedWaits,
                         ::testing::Values(WaitCase{"ZeroWaitEndsOnTheNextFrame", 0, 1, 1, true},
                                           WaitCase{"NotYetAt0_08Of0_1", 0.1f, 1, 4, false},
                                           WaitCase{"DoneAt0_10", 0.1f, 1, 5, true},
                                           WaitCase{"PausedGameTimeStandsStill", 0.1f, 0, 50, false},
                                           WaitCase{"DoubleSpeedDoneAt0_12", 0.1f, 2, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, DeactivationAndDestructionStopRoutines) {
    runner->StartRoutine(runner->Frames(10));
    runner->sceneObject().SetActive(false);
    EXPECT_EQ(World::Current().Routines().LiveCount(), 0u);
    runner->sceneObject().SetActive(true);
    RunFrames(3);
    EXPECT_EQ(runner->steps.size(), 1u) << "reactivating does not bring a stopped routine back";

    runner->StartRoutine(runner->Frames(10));
    DestroyImmediate(Ref<SceneObject>(&runner->sceneObject()));
    EXPECT_EQ(World::Current().Routines().LiveCount(), 0u);
    RunFrames(2);
}

TEST_F(Routines, DisablingTheComponentLeavesRoutinesRunning) {
    runner->StartRoutine(runner->Frames(2));
    runner->SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(runner->steps.back(), "done");
}

TEST_F(Routines, StartOnAnInactiveObjectIsRefused) {
    runner->sceneObject().SetActive(false);
    // Not even the code before the first wait runs: calling Frames only creates the coroutine, and
    // StartRoutine is what would run its first step.
    EXPECT_FALSE(runner->StartRoutine(runner->Frames(1)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot start a routine on Runner (Runner)"));
    EXPECT_TRUE(runner->steps.empty());
}

TEST_F(Routines, ExplicitStopFromOutsideAndFromInside) {
    RoutineHandle outside = runner->StartRoutine(runner->Frames(10));
    runner->StopRoutine(outside);
    RunFrames(2);
    EXPECT_EQ(runner->steps.size(), 1u);

    runner->steps.clear();
    RoutineHandle self;
    self = runner->StartRoutine(runner->StopsItself(&self));
    RunFrames(3);
    EXPECT_EQ(runner->steps, (Steps{"run", "after stop"}));
    EXPECT_EQ(World::Current().Routines().LiveCount(), 0u);
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLoggedWithItsOwner) {
    runner->StartRoutine(runner->Throws());
    RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "routine broke (in a routine of Runner (Runner))"));
    EXPECT_EQ(World::Current().Routines().LiveCount(), 0u);
}

} // namespace
