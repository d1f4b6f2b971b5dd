#pragma once
// The first level's tutorial hand, on the tutorial panel: it shows the gesture instead of describing it. The
// hand's fingertip traces the candy's outline where a finger must go for the needle's tip to pass over it,
// then moves out onto a piece and presses there twice, and starts again, until the panel hides. With
// `crackStageOnly` it is the crack stage's reminder instead: once the pieces show, the hand presses on one of them
// until the player cracks the first piece, hidden while a finger is down. On other levels the hand stays hidden.
#include <vector>

#include "Platform/Math/Vec2.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"

class Crack;

class TutorialGesture final : public Engine::ScriptComponent {
public:
    // The level template index that shows the hand.
    int levelIndex = 0;
    float traceSeconds = 2.6f;
    float moveSeconds = 0.5f;
    float holdSeconds = 1.4f;
    bool crackStageOnly = false;

    void OnEnable() override;
    void OnFrame() override;

private:
    // The outline in order around its middle, and the spot on a piece; false while the candy is not ready.
    bool BuildPath(const Crack& crack);
    // Where the fingertip is `seconds` into the loop, in screen pixels, and how far it is pressed (0..1).
    Engine::Vec2 FingerAt(const Crack& crack, float seconds, float* pressed) const;
    // The crack stage's reminder; true while the hand is to be shown, with the fingertip in `finger`.
    bool CrackReminder(const Crack& crack, Engine::Vec2* finger, float* pressed);
    void Show(bool shown);

    Engine::Ref<Crack> _crack;
    std::vector<Engine::Vec3> _outline;
    Engine::Vec3 _pieceSpot;
    Engine::Vec2 _spotOnScreen;
    size_t _piecesAtCrackStart = 0;
    float _elapsed = 0;
    bool _active = false;
};
