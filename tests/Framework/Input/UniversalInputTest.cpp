// Touches read the same with and without a touch screen; the mouse makes the one touch when there is none.
#include <stdexcept>

#include "Framework/Input/SimulateTouchWithMouse.h"
#include "Framework/Input/UniversalInput.h"
#include "Platform/Input/Input.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::Utilities::SimulateTouchWithMouse;
using Velmora::Utilities::UniversalInput;

namespace {

// Drives a fake mouse and touch screen through the backend and checks what UniversalInput reports.
// Each test sets the device state, runs frames so that the input arrives, then reads. Without
// touch support a read may refresh the emulated touch, provided enough game time has passed since
// the last refresh, and deltas are measured from that refresh. Where a test reads, and where it
// leaves a read out, is therefore part of the case.
class UniversalInputTest : public Testing::HeadlessWorld {
protected:
    UniversalInputTest() { backend.SetTouchSupported(false); }
    // The phase of the only touch, or Canceled standing for "no touch" (the emulation never cancels).
    TouchPhase PhaseNow() {
        // This is itself a read, so calling it can refresh the touch and set the point from which
        // the next delta is measured.
        return UniversalInput::TouchCount() == 0 ? TouchPhase::Canceled : UniversalInput::GetTouch(0).phase;
    }
};

TEST_F(UniversalInputTest, ANewWorldStartsTheEmulationAfresh) {
    backend.MouseMove({100, 200});
    backend.MouseDown(0);
    RunFrames(1);
    ASSERT_EQ(UniversalInput::TouchCount(), 1);
    // The backend outlives the world, so the button is released to make the press below a new one.
    // Nothing reads the touch after this release, so the old emulation last saw the button held.
    backend.MouseUp(0);
    RunFrames(1);
    // The old world is destroyed before the next is built; assigning the new one directly would
    // construct it while the old one still existed.
    world.reset();
    world = std::make_unique<World>();
    backend.MouseMove({100, 200});
    backend.MouseDown(0);
    RunFrames(1);
    ASSERT_EQ(UniversalInput::TouchCount(), 1);
    EXPECT_EQ(UniversalInput::GetTouch(0).phase, TouchPhase::Began)
        << "the gesture the old world saw is not carried over";
    EXPECT_EQ(UniversalInput::GetTouch(0).deltaPosition, Vec2(100, 200))
        << "measured from the start values again";
}

TEST_F(UniversalInputTest, WithoutTouchSupportTheMouseMakesOneTouchThroughItsWholeGesture) {
    backend.MouseMove({100, 200});
    backend.MouseDown(0);
    // A frame here lasts 1/60 s, longer than the hundredth of a second a refresh needs, so a read
    // after each single frame sees fresh state.
    RunFrames(1);
    ASSERT_EQ(UniversalInput::TouchCount(), 1);
    const TouchSample began = UniversalInput::GetTouch(0);
    EXPECT_EQ(began.phase, TouchPhase::Began);
    EXPECT_EQ(began.deltaPosition, Vec2(100, 200)) << "the first refresh measures from (0, 0, 0)";
    EXPECT_EQ(began.position, Vec2(100, 200));
    EXPECT_EQ(began.rawPosition, Vec2(100, 200));
    EXPECT_EQ(began.fingerId, 0);
    EXPECT_EQ(began.tapCount, 1);
    EXPECT_EQ(began.type, TouchType::Indirect);
    EXPECT_EQ(began.pressure, 0);
    EXPECT_EQ(began.radius, 0);
    EXPECT_FLOAT_EQ(began.deltaTime, 1.0f / 60.0f);

    RunFrames(1);
    EXPECT_EQ(PhaseNow(), TouchPhase::Stationary);
    EXPECT_EQ(UniversalInput::GetTouch(0).deltaPosition, Vec2(0, 0));
    backend.MouseMove({110, 205});
    RunFrames(1);
    EXPECT_EQ(PhaseNow(), TouchPhase::Moved);
    EXPECT_EQ(UniversalInput::GetTouch(0).deltaPosition, Vec2(10, 5));
    // The release is reported as Ended for one refresh, with the touch still counted; the touch is
    // gone at the next.
    backend.MouseUp(0);
    RunFrames(1);
    EXPECT_EQ(PhaseNow(), TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(UniversalInput::TouchCount(), 0);
    EXPECT_TRUE(UniversalInput::Touches().empty());
}

// Held still means moved by less than a tenth of a pixel since the last refresh (a squared length below
// 0.01), not "not moved at all".
TEST_F(UniversalInputTest, AMoveBelowATenthOfAPixelCountsAsStationary) {
    backend.MouseMove({100, 200});
    backend.MouseDown(0);
    RunFrames(1);
    ASSERT_EQ(PhaseNow(), TouchPhase::Began); // the read that refreshes: deltas are measured from here
    const struct {
        float dx;
        // Squared, the steps are 0.0025, 0.04 and 0 against the limit of 0.01, so only the middle
        // one counts as a move.
        TouchPhase phase;
    } steps[] = {{0.05f, TouchPhase::Stationary}, {0.2f, TouchPhase::Moved}, {0.0f, TouchPhase::Stationary}};
    float x = 100;
    for (const auto& step : steps) {
        // The steps add up (100.05, 100.25, 100.25), and the read in each round makes the next
        // delta cover just its own step.
        x += step.dx;
        backend.MouseMove({x, 200});
        RunFrames(1);
        EXPECT_EQ(PhaseNow(), step.phase) << "moved by " << step.dx;
    }
}

TEST_F(UniversalInputTest, AskingForATouchWhenThereIsNoneIsAClearIndexError) {
    RunFrames(1);
    try {
        UniversalInput::GetTouch(2);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Touch index 2 is out of range (0 touches this frame)");
    }
    // With real touches the index is checked against their number, so one finger down makes index
    // 1 the first invalid one.
    backend.SetTouchSupported(true);
    TouchDown({5, 5});
    RunFrames(1);
    try {
        UniversalInput::GetTouch(1);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Touch index 1 is out of range (1 touches this frame)");
    }
}

TEST_F(UniversalInputTest, MovingTheMouseWithoutAButtonMakesNoTouch) {
    // The positions change on every frame, so a touch made from movement alone would show up here.
    for (float x : {10.0f, 50.0f, 90.0f}) {
        backend.MouseMove({x, x});
        RunFrames(1);
        EXPECT_EQ(UniversalInput::TouchCount(), 0);
    }
}

TEST_F(UniversalInputTest, ReadsInOneFrameSeeOneRefresh) {
    backend.MouseMove({40, 40});
    backend.MouseDown(0);
    RunFrames(1);
    const TouchSample first = UniversalInput::GetTouch(0);
    // While the emulated touch exists it answers for any index, so 7 doesn't throw and serves as a
    // second read in the same frame.
    const TouchSample second = UniversalInput::GetTouch(7);
    EXPECT_EQ(second.deltaPosition, first.deltaPosition)
        << "a second refresh would have measured no movement";
    EXPECT_EQ(UniversalInput::Touches().size(), 1u);
    EXPECT_EQ(UniversalInput::Touches()[0].phase, TouchPhase::Began);
}

TEST_F(UniversalInputTest, WhileTheGameClockStandsStillTheTouchIsFrozen) {
    backend.MouseMove({40, 40});
    backend.MouseDown(0);
    RunFrames(1);
    EXPECT_EQ(PhaseNow(), TouchPhase::Began);
    // Refreshes are spaced by game time, which stops at scale 0, so neither the move nor the
    // release below reaches the touch.
    Time::SetTimeScale(0);
    backend.MouseMove({80, 90});
    RunFrames(1);
    EXPECT_EQ(PhaseNow(), TouchPhase::Began);
    backend.MouseUp(0);
    // Several frames pass so that the frame of the release is over before the clock runs again;
    // the next refresh then finds no button activity and skips Ended.
    RunFrames(3);
    EXPECT_EQ(PhaseNow(), TouchPhase::Began);
    EXPECT_EQ(UniversalInput::GetTouch(0).position, Vec2(40, 40));
    Time::SetTimeScale(1);
    RunFrames(1);
    EXPECT_EQ(UniversalInput::TouchCount(), 0)
        << "released while frozen: the gesture is over at the next refresh";
}

TEST_F(UniversalInputTest, ReadsLessThanAHundredthOfASecondApartReturnTheEarlierTouch) {
    // Frames of 4 ms are shorter than the refresh interval, so it takes several of them before a
    // read refreshes again.
    backend.SetFrameTime(0.004f);
    RunFrames(2); // game time 0.008: too close to 0 for a refresh
    backend.MouseMove({10, 10});
    backend.MouseDown(0);
    RunFrames(1); // 0.012
    EXPECT_EQ(PhaseNow(), TouchPhase::Began);
    backend.MouseMove({20, 30});
    RunFrames(1); // 0.016: 0.004 after the last refresh
    EXPECT_EQ(PhaseNow(), TouchPhase::Began);
    EXPECT_EQ(UniversalInput::GetTouch(0).position, Vec2(10, 10));
    backend.MouseMove({25, 30});
    // This is 0.012 after the refresh at 0.012, enough for a new one. The delta runs from (10, 10)
    // to (25, 30), which gives (15, 20).
    RunFrames(2); // 0.024
    EXPECT_EQ(PhaseNow(), TouchPhase::Moved);
    EXPECT_EQ(UniversalInput::GetTouch(0).deltaPosition, Vec2(15, 20)) << "the delta spans both moves";
}

TEST_F(UniversalInputTest, UnreadFramesAddUpInTheNextDelta) {
    backend.MouseMove({10, 10});
    backend.MouseDown(0);
    RunFrames(1);
    EXPECT_EQ(PhaseNow(), TouchPhase::Began);
    // Nothing reads the touch inside the loop, so no refresh happens there and the next one
    // measures from x 10 to 45, a delta of 35.
    for (float x : {20.0f, 30.0f, 45.0f}) {
        backend.MouseMove({x, 10});
        RunFrames(1);
    }
    EXPECT_EQ(PhaseNow(), TouchPhase::Moved);
    EXPECT_EQ(UniversalInput::GetTouch(0).deltaPosition, Vec2(35, 0));
}

TEST_F(UniversalInputTest, WithTouchSupportTheDevicesTouchesAnswer) {
    backend.SetTouchSupported(true);
    for (int finger = 0; finger < 4; ++finger)
        TouchDown({10.0f * static_cast<float>(finger), 0}, finger);
    // The mouse is pressed as well, to show that it adds no fifth touch while the device supports
    // touch.
    backend.MouseDown(0);
    RunFrames(1);
    EXPECT_EQ(UniversalInput::TouchCount(), 4);
    EXPECT_EQ(UniversalInput::GetTouch(3).fingerId, 3);
    EXPECT_EQ(UniversalInput::GetTouch(3).type, TouchType::Direct);
    EXPECT_EQ(UniversalInput::Touches().size(), 4u);

    // The fingers are still down, but with support off they no longer count and only the mouse
    // makes a touch.
    backend.SetTouchSupported(false);
    RunFrames(1);
    EXPECT_EQ(UniversalInput::TouchCount(), 1) << "the mouse, held since the last frame";
    EXPECT_EQ(UniversalInput::GetTouch(3).type, TouchType::Indirect)
        << "the emulated touch, whatever the index";
}

TEST_F(UniversalInputTest, ButtonQueriesAreForwarded) {
    // Space is the key behind the "Jump" button. Mouse button 1 is used so that the query is
    // checked for a button other than the one the gestures above press.
    backend.KeyDown(KeyCode::Space);
    backend.MouseDown(1);
    RunFrames(1);
    EXPECT_TRUE(UniversalInput::GetButton("Jump"));
    EXPECT_TRUE(UniversalInput::GetButtonDown("Jump"));
    EXPECT_FALSE(UniversalInput::GetButtonUp("Jump"));
    EXPECT_TRUE(UniversalInput::GetMouseButton(1));
    EXPECT_TRUE(UniversalInput::GetMouseButtonDown(1));
    backend.MouseUp(1);
    // The next frame turns the release into an up edge, and the held state is gone in that same
    // frame.
    RunFrames(1);
    EXPECT_TRUE(UniversalInput::GetMouseButtonUp(1));
    EXPECT_FALSE(UniversalInput::GetMouseButton(1));
}

} // namespace
