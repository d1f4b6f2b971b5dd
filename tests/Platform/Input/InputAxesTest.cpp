// Named axes, virtual buttons and the cursor, fed by the headless backend.
#include <stdexcept>

#include "Platform/Input/Input.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class InputAxes : public Testing::HeadlessWorld {
protected:
    // At 0.1 s per frame an axis moves by a tenth of its per-second rate, which keeps the expected
    // values short.
    InputAxes() { backend.SetFrameTime(0.1f); }
};

TEST_F(InputAxes, KeyAxesRampUpFallBackAndSnapThroughZero) {
    backend.KeyDown(KeyCode::D);
    RunFrames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f) << "3 units per second for 0.1 s";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // Six frames at 0.3 would add up to 1.8, so the exact 1 shows that the axis is clamped.
    RunFrames(5);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1) << "held long enough, it stays at 1";
    backend.KeyUp(KeyCode::D);
    backend.KeyDown(KeyCode::LeftArrow);
    RunFrames(1);
    // Without the snap the axis would only have come down from 1 to 0.7. The opposite key also
    // shows that D and the left arrow feed the same axis.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f) << "snaps to 0 before turning";
    backend.KeyUp(KeyCode::LeftArrow);
    RunFrames(1);
    // With no key held the value moves back towards zero and stops exactly there, without
    // overshooting to the positive side.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);

    backend.KeyDown(KeyCode::W);
    backend.KeyDown(KeyCode::S);
    RunFrames(1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0) << "both sides cancel";
}

TEST_F(InputAxes, VirtualButtonsFollowTheirKeysAndMouseButtons) {
    struct Case {
        const char* button;
        InputEvent::Type downType, upType;
        KeyCode key;
        int mouseButton;
    };
    using T = InputEvent::Type;
    // Key rows leave the mouse button at 0 and mouse rows leave the key at None, as one event
    // struct serves both. Fire1 appears twice because a key and a mouse button both drive it.
    const Case cases[] = {{"Jump", T::KeyDown, T::KeyUp, KeyCode::Space, 0},
                          {"Fire1", T::KeyDown, T::KeyUp, KeyCode::LeftControl, 0},
                          {"Fire1", T::MouseDown, T::MouseUp, KeyCode::None, 0},
                          {"Fire2", T::MouseDown, T::MouseUp, KeyCode::None, 1},
                          {"Submit", T::KeyDown, T::KeyUp, KeyCode::Return, 0},
                          {"Cancel", T::KeyDown, T::KeyUp, KeyCode::Escape, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        InputEvent event;
        event.type = c.downType;
        event.key = c.key;
        event.id = c.mouseButton;
        backend.Script(0, event);
        RunFrames(1);
        EXPECT_TRUE(Input::GetButtonDown(c.button));
        EXPECT_TRUE(Input::GetButton(c.button));
        // A second frame without events separates the one-frame press from the lasting hold.
        RunFrames(1);
        EXPECT_FALSE(Input::GetButtonDown(c.button));
        EXPECT_TRUE(Input::GetButton(c.button));
        // The same event is sent again with only its type changed. Each row thus ends released,
        // and the second Fire1 row starts from an up state.
        event.type = c.upType;
        backend.Script(0, event);
        RunFrames(1);
        EXPECT_TRUE(Input::GetButtonUp(c.button));
        EXPECT_FALSE(Input::GetButton(c.button));
    }
}

TEST_F(InputAxes, MouseAxesAreTheFramesMotionAndScroll) {
    // The first move only sets a known starting point; motion is measured from it in the next
    // frame.
    backend.MouseMove({100, 100});
    RunFrames(1);
    backend.MouseMove({130, 80});
    backend.Scroll({0, 2});
    RunFrames(1);
    // The motion is (30, -20) and the axes scale it by 0.1, giving 3 and -2. The scroll axis turns
    // 2 into 0.2 the same way, while MouseScrollDelta stays unscaled.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -2, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, 2));
    RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "no motion, no value";
}

TEST_F(InputAxes, AnUnknownAxisIsAnErrorNamingIt) {
    RunFrames(1);
    try {
        // The missing letter is intended: the message must repeat the name as it was asked for.
        Input::GetAxis("Horizonal");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Input axis 'Horizonal' is not set up");
    }
    EXPECT_THROW(Input::GetButtonDown("Fire9"), std::invalid_argument);
}

TEST_F(InputAxes, CustomAxesCanBeAddedAndTheCursorSet) {
    InputAxis throttle;
    throttle.name = "Throttle";
    throttle.positive = KeyCode::T;
    throttle.sensitivity = 1;
    world->GetInput().SetAxis(throttle);
    backend.KeyDown(KeyCode::T);
    RunFrames(2);
    // Two frames of 0.1 s at a sensitivity of 1 per second.
    EXPECT_NEAR(Input::GetAxis("Throttle"), 0.2f, 1e-5f);

    EXPECT_TRUE(Input::CursorVisible());
    Input::SetCursorVisible(false);
    Input::SetCursorLockState(CursorLockMode::Locked);
    // The static calls change the current world's input object, so the setting can be read from
    // either side.
    EXPECT_FALSE(world->GetInput().cursorVisible);
    EXPECT_EQ(Input::CursorLockState(), CursorLockMode::Locked);
}

} // namespace
