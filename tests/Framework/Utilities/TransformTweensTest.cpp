/*
 * Runs the tweens of TransformTweens on a headless world and checks position, scale and completion
 * frame by frame. A tween is a routine started on `runner`; it moves `mover` and at the end calls
 * the callback that raises `completions`. Progress grows per pass by speed / distance * fixed
 * step, and StartRoutine itself makes the first pass, so n frames later n + 1 passes have run.
 * Once progress is beyond 1, the next pass sets the target again and begins the completion delay,
 * and the callback comes in a later frame. The exact frame counts hold only while frame time and
 * physics step are equal.
 */
#include "Framework/Utilities/Extensions/TransformTweens.h"

#include <cmath>
#include <functional>

#include "Platform/Runtime/Time.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::Utilities::Extensions::TransformTweens;

namespace {

class TweenRunner : public ScriptComponent {};

class TransformTweensTest : public Testing::HeadlessWorld {
protected:
    // The member initialisers below run before this body, so `mover` already exists when the
    // runner is added to it. A test that needs another step must change both times together, or
    // frames stop matching passes.
    TransformTweensTest() {
        // One physics step per frame, so frames count physics steps.
        backend.SetFrameTime(0.02f);
        Time::SetFixedDeltaTime(0.02f);
        runner = mover->AddComponent<TweenRunner>();
    }
    Transform& Moved() { return mover->transform(); }
    std::function<void()> CountCompletion() {
        // Captures the fixture by pointer, so the callback must not be called after the test has
        // ended.
        return [this] { ++completions; };
    }

    Ref<SceneObject> mover = SceneObject::Create("Mover");
    Ref<TweenRunner> runner;
    int completions = 0;
};

TEST_F(TransformTweensTest, MovesAFixedAmountPerPhysicsStepThenSnapsAndCompletesAfterOneMoreSuspension) {
    // step = 12 / 10 * 0.02 = 0.024: 0.24 units per pass, the first pass inside StartRoutine.
    runner->StartRoutine(TransformTweens::MoveTo(Moved(), {0, 0, 10}, CountCompletion()));
    EXPECT_NEAR(Moved().Position().z, 0.24f, 1e-4f);
    for (int frame = 1; frame <= 40; ++frame) {
        RunFrames(1);
        ASSERT_NEAR(Moved().Position().z, 0.24f * static_cast<float>(frame + 1), 1e-3f) << "frame " << frame;
    }

    RunFrames(1); // the 42nd pass: t = 1.008 clamps onto the target
    EXPECT_EQ(Moved().Position(), Vec3(0, 0, 10));
    // Pushed off the target on purpose: only a pass that writes the target again can bring it back
    // to 10.
    Moved().SetPosition({0, 0, 5});
    RunFrames(1); // t > 1 ends the motion: set onto the target once more, then the zero-second wait
    EXPECT_EQ(Moved().Position(), Vec3(0, 0, 10));
    EXPECT_EQ(completions, 0);
    RunFrames(1);
    EXPECT_EQ(completions, 1);
    RunFrames(5);
    EXPECT_EQ(completions, 1);
}

// Speed 16 over distance 1 with a step of 0.03125 gives 16 / 1 * 0.03125 = 0.5. These values are
// powers of two, so the float sums are exact and progress really lands on 1 instead of beside it.
TEST_F(TransformTweensTest, AProgressOfExactlyOneCostsOneMorePass) {
    // Steps of exactly 0.5: t runs 0.5, 1.0 and, as 1 itself continues, 1.5 before the snap.
    backend.SetFrameTime(0.03125f);
    Time::SetFixedDeltaTime(0.03125f);
    runner->StartRoutine(TransformTweens::MoveTo(Moved(), {0, 0, 1}, CountCompletion(), 0.0f, 16.0f));
    EXPECT_EQ(Moved().Position(), Vec3(0, 0, 0.5f));
    RunFrames(1);
    EXPECT_EQ(Moved().Position(), Vec3(0, 0, 1));
    RunFrames(2); // the pass at t = 1.5, then the snap
    EXPECT_EQ(completions, 0);
    RunFrames(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TransformTweensTest, ReadsTheStartWhenFirstRunNotWhenCreated) {
    FrameRoutine routine = TransformTweens::MoveTo(Moved(), {0, 0, 10});
    // Had the start been read at creation, the first pass would give 10 * 0.024 = 0.24 instead of
    // 5.24.
    Moved().SetPosition({0, 0, 5});
    runner->StartRoutine(std::move(routine));
    // From z = 5: step = 12 / 5 * 0.02 = 0.048 of the remaining 5 units.
    EXPECT_NEAR(Moved().Position().z, 5.24f, 1e-4f);
}

TEST_F(TransformTweensTest, ATargetEqualToTheCurrentValueArrivesAtOnceAndCompletesAfterTheNextStep) {
    Moved().SetPosition({1, 2, 3});
    runner->StartRoutine(TransformTweens::MoveTo(Moved(), {1, 2, 3}, CountCompletion()));
    EXPECT_EQ(Moved().Position(), Vec3(1, 2, 3));
    // This frame sets the target and begins the zero-second wait; the callback follows one frame
    // later.
    RunFrames(1);
    EXPECT_EQ(Moved().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(completions, 0);
    RunFrames(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TransformTweensTest, ASpeedOfZeroOrLessNeverArrivesNorCompletes) {
    for (float speed : {0.0f, -5.0f}) {
        // The second target equals the start, so with speed 0 both speed and distance are zero,
        // and a plain division of the two would give NaN.
        for (Vec3 target : {Vec3(0, 0, 10), Vec3(0, 0, 0)}) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << ", target " << target.ToString());
            Moved().SetPosition({0, 0, 0});
            RoutineHandle routine = runner->StartRoutine(
                TransformTweens::MoveTo(Moved(), target, CountCompletion(), 0.0f, speed));
            RunFrames(200);
            EXPECT_EQ(Moved().Position(), Vec3(0, 0, 0)); // never NaN, even for the empty move
            EXPECT_EQ(completions, 0);
            // The routine has not ended by itself; left running, it would act on the same
            // transform during the next combination.
            runner->StopRoutine(routine);
        }
    }
}

TEST_F(TransformTweensTest, StoppingLeavesTheValueWhereTheLastStepPutItAndNeverCompletes) {
    RoutineHandle routine =
        runner->StartRoutine(TransformTweens::MoveTo(Moved(), {0, 0, 10}, CountCompletion()));
    // Nine frames and the pass inside StartRoutine make ten passes: 10 * 0.24 = 2.4.
    RunFrames(9);
    runner->StopRoutine(routine);
    Vec3 stoppedAt = Moved().Position();
    EXPECT_NEAR(stoppedAt.z, 2.4f, 1e-3f);
    RunFrames(100);
    EXPECT_EQ(Moved().Position(), stoppedAt);
    EXPECT_EQ(completions, 0);
}

TEST_F(TransformTweensTest, TheCompletionWaitsForItsDelay) {
    Moved().SetPosition({0, 0, 10});
    runner->StartRoutine(TransformTweens::MoveTo(Moved(), {0, 0, 10}, CountCompletion(), 0.2f));
    RunFrames(6); // arrived after the first step; 0.1 s of the delay has passed
    EXPECT_EQ(completions, 0);
    // The wait began in the first frame, so after 14 frames 13 * 0.02 = 0.26 s have passed, beyond
    // the delay of 0.2 s.
    RunFrames(8);
    EXPECT_EQ(completions, 1);
}

TEST_F(TransformTweensTest, MoveLocalToTargetsTheLocalPositionUnderAMovedParent) {
    auto parent = SceneObject::Create("Parent");
    parent->transform().SetPosition({100, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    Moved().SetParent(&parent->transform(), false);
    runner->StartRoutine(TransformTweens::MoveLocalTo(Moved(), {0, 0, 1}, CountCompletion()));
    // One local unit at speed 12 adds 0.24 per pass: the fifth pass reaches 1.2, the next sets the
    // target and one more frame completes, so 12 frames leave room to spare. The parent's scale of
    // 2 and offset of 100 then put local z = 1 at world (100, 0, 2).
    RunFrames(12);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Moved().LocalPosition(), Vec3(0, 0, 1));
    EXPECT_TRUE(Vec3::Approximately(Moved().Position(), {100, 0, 2}));
}

TEST_F(TransformTweensTest, ScaleToChangesOnlyTheLocalScale) {
    Moved().SetPosition({4, 5, 6});
    // Distance 2 at speed 12: t grows by 0.12 per pass and passes 1 on the 9th.
    runner->StartRoutine(TransformTweens::ScaleTo(Moved(), {1, 1, 3}, CountCompletion()));
    EXPECT_NEAR(Moved().LocalScale().z, 1.24f, 1e-4f);
    // Eight passes in all: 1 + 2 * 0.96 = 2.92.
    RunFrames(7);
    EXPECT_NEAR(Moved().LocalScale().z, 2.92f, 1e-3f);
    RunFrames(1);
    EXPECT_EQ(Moved().LocalScale(), Vec3(1, 1, 3));
    // One frame for the final set onto the target, one for the callback.
    RunFrames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Moved().Position(), Vec3(4, 5, 6));
}

} // namespace
