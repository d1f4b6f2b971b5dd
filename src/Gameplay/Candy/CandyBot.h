#pragma once
// A player for the candy game that plays through the real input path: every frame it says where one finger
// should be (down or up). It starts the level with a tap, steers the finger so that the needle's tip passes
// over the outline points still left, holds the finger on each piece until it cracks, and taps the success
// panel's next button. It only reads the game (the candy controller, the camera, the menus); the caller turns
// its plan into touches, so the game cannot tell it from a person.
#include <optional>

#include "Gameplay/Candy/Crack.h"
#include "Platform/Input/InputEvent.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Math/Vec3.h"

class CandyBot {
public:
    struct Finger {
        bool down = false;
        Engine::Vec2 position; // screen pixels, origin bottom-left
    };

    // The finger for the coming frame.
    Finger Next();
    // The same, as the touch event a platform would send for it (down, move or up); none while it stays up.
    std::optional<Engine::InputEvent> NextTouch();

    // Where a finger must be for the needle's tip to settle over `point` (a point on the outline).
    static Engine::Vec2 FingerForTipOver(const Crack& crack, Engine::Vec3 point);
    // Where a finger's ray meets `piece` before anything else, if anywhere the bot knows to try.
    static std::optional<Engine::Vec2> FingerOnPiece(const Piece& piece);

private:
    Finger Lick(const Crack& crack);
    Finger CrackPieces(const Crack& crack);
    Finger TapNextButton();
    // Lifts the finger for one frame, so that the next touch begins afresh.
    Finger Lift();

    Finger _last;
    // Whether the last touch event left the finger down.
    bool _touching = false;
};
