// The desktop backend's input: SDL events become input events in pixels with the origin at the bottom-left;
// the left mouse button also drives finger 0 when there is no touch screen; made-up mouse events from real
// touches are dropped. Runs on SDL's offscreen driver, where events can be pushed by hand.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// The sides differ so that swapped axes show up, and Height is what y is flipped against: 20 from
// the top becomes 180 from the bottom.
constexpr int Width = 100, Height = 200;

class SdlBackendTest : public Testing::HeadlessWorld {
protected:
    // Without an offscreen driver the test is skipped before its body runs, so the bodies may use
    // sdl without checking it. TearDown still runs then, with sdl null.
    void SetUp() override {
        SdlBackend::Options options;
        options.offscreen = true;
        options.width = Width;
        options.height = Height;
        std::string error;
        sdl = SdlBackend::Create(options, &error);
        if (!sdl) GTEST_SKIP() << "no offscreen SDL backend here: " << error;
    }
    // The world goes first, while the backend it ran with still exists.
    void TearDown() override {
        world.reset();
        sdl.reset();
    }

    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, so both failures are caught. The assertion leaves this helper but not the
    // test that called it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Takes window coordinates, with y counted down from the top as SDL does. `which` names the
    // device: SDL_TOUCH_MOUSEID marks an event SDL made up from a touch.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, and motion and button events lay out their fields differently, so
        // each type has to be filled in through its own member.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x, event.motion.y = y, event.motion.which = which;
        } else {
            event.button.x = x, event.button.y = y, event.button.which = which,
            event.button.button = SDL_BUTTON_LEFT;
        }
        Push(event);
    }
    // Just the key symbol is set and the scan code stays zero, so these tests cover a mapping that
    // goes by symbol.
    static void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        Push(event);
    }
    // One frame through the SDL backend: its events, then the world's frame.
    bool Frame() {
        // Events are pumped before the world's frame so that this same frame sees them. The frame
        // still runs after a quit request; the result is handed back afterwards.
        const bool goOn = sdl->PumpEvents(*world);
        world->RunFrame(sdl->NextFrameTime());
        return goOn;
    }

    std::unique_ptr<SdlBackend> sdl;
};

TEST_F(SdlBackendTest, ALeftButtonDragIsTheMouseAndFingerZeroWithYFlipped) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frame();
    EXPECT_TRUE(Input::TouchSupported());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(10, Height - 20));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, Height - 20));

    // The button is still held from the frame before, so this motion moves finger 0 as well as the
    // mouse.
    Mouse(SDL_MOUSEMOTION, 30, 50);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(30, Height - 50));

    // The lifted finger is still counted for the frame in which it ends, so game code can see the
    // Ended phase; the next frame no longer has it.
    Mouse(SDL_MOUSEBUTTONUP, 30, 50);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // Moving without a button is the mouse only.
    Mouse(SDL_MOUSEMOTION, 40, 60);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), Vec2(40, Height - 60));
}

// SDL gives finger positions as fractions of the window: 0.25 of 100 is x = 25, and 0.25 of 200 is
// 50 from the top, so y = 150. The large SDL id becomes finger 0. The mouse press at the same spot
// carries the touch device's id and must not press button 0.
TEST_F(SdlBackendTest, FingersAreReportedOnceAndTheirMadeUpMouseEventsDropped) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 987654321;
    finger.tfinger.x = 0.25f, finger.tfinger.y = 0.25f, finger.tfinger.pressure = 0.5f;
    Push(finger);
    Mouse(SDL_MOUSEBUTTONDOWN, 25, 50, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(25, 150));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlBackendTest, KeysMapToKeyCodesAndUnknownOnesAreIgnored) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    } cases[] = {{SDLK_a, KeyCode::A},
                 {SDLK_z, KeyCode::Z},
                 {SDLK_7, KeyCode::Alpha7},
                 {SDLK_F12, KeyCode::F12},
                 {SDLK_ESCAPE, KeyCode::Escape},
                 {SDLK_LEFT, KeyCode::LeftArrow},
                 {SDLK_RCTRL, KeyCode::RightControl}};
    // Down and up go in separate frames because each is reported for the frame it happens in.
    // Releasing every key also matters for the AnyKey check below, which a key left down would
    // spoil.
    for (const Case& c : cases) {
        Key(SDL_KEYDOWN, c.sdl);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << KeyName(c.key);
        Key(SDL_KEYUP, c.sdl);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << KeyName(c.key);
    }
    Key(SDL_KEYDOWN, SDLK_PRINTSCREEN);
    Frame();
    EXPECT_FALSE(Input::AnyKey());
}

TEST_F(SdlBackendTest, QuittingEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(Frame());
}

// A frame is run first so that the screen size has reached the world's input. The options set no
// frame time, so the step checked is the default one.
TEST_F(SdlBackendTest, TheScreenIsTheDrawableInPixels) {
    Frame();
    EXPECT_EQ(world->GetInput().screenSize, Vec2(Width, Height));
    EXPECT_FLOAT_EQ(sdl->NextFrameTime(), 1.0f / 60.0f); // offscreen frames are fixed steps
}

} // namespace
