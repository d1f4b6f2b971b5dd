/*
 * Moves a hand graphic over the candy in one of two modes. Each frame OnFrame finds the candy
 * controller, gets a fingertip position in screen pixels from FingerAt or CrackReminder, and
 * converts it to the parent's canvas units. The looping gesture needs BuildPath to succeed once
 * before FingerAt can read the outline; the reminder records its spot and piece count when a piece
 * can first be pressed. Both modes read _elapsed, and OnEnable clears what they have gathered.
 */
#include "Gameplay/Candy/TutorialGesture.h"

#include <algorithm>
#include <cmath>

#include "Gameplay/Candy/CandyBot.h"
#include "Gameplay/Candy/Crack.h"
#include "Managers/LevelManager.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectTransform.h"

using namespace Engine;

void TutorialGesture::OnEnable() {
    _elapsed = 0;
    _outline.clear();
    _crack.Reset();
    _piecesAtCrackStart = 0;
    // Looked for, not made: a scene without levels shows no hand.
    const Ref<Velmora::Managers::LevelManager> levels = FindComponent<Velmora::Managers::LevelManager>();
    _active = levels && levels->CurrentLevelIdx() == levelIndex;
    Show(false);
}

void TutorialGesture::OnFrame() {
    if (!_active) return;
    if (!_crack) _crack = FindComponent<Crack>();
    if (!_crack || !Camera::Main()) return;
    Ref<RectTransform> layout = GetComponent<RectTransform>();
    const Canvas* canvas = layout ? layout->RootCanvas() : nullptr;
    const SceneObject* parent = sceneObject().Parent();
    const Ref<RectTransform> area = parent ? parent->GetComponent<RectTransform>() : Ref<RectTransform>();
    if (!canvas || !area) return;
    // Unscaled time keeps the hand moving while game time is slowed or stopped.
    _elapsed += Time::UnscaledDeltaTime();
    float pressed = 0;
    Vec2 screen;
    if (crackStageOnly) {
        const bool shown = CrackReminder(*_crack, &screen, &pressed);
        Show(shown);
        if (!shown) return;
    } else {
        if (_outline.empty() && !BuildPath(*_crack)) return;
        screen = FingerAt(*_crack, _elapsed, &pressed);
    }
    // Screen pixels become canvas units: at a scale factor of 2, pixel 600 is unit 300.
    const Vec2 finger = screen / canvas->ScaleFactor();
    // Placed from the parent's bottom-left corner; the pivot is the fingertip.
    layout->anchorMin = layout->anchorMax = {0, 0};
    layout->anchoredPosition = finger - area->CanvasRect().Min();
    // A full press shrinks the hand to 0.85 of its size. FingerAt leaves `pressed` at 0 while
    // tracing and moving.
    layout->scale = 1 - 0.15f * pressed;
    Show(true);
}

bool TutorialGesture::BuildPath(const Crack& crack) {
    if (!crack.test || crack.test->points.size() < 3 || crack.Pieces().empty()) return false;
    // A copy, because the candy controller removes licked points from the sampler's list while the
    // hand still needs the whole outline.
    _outline = crack.test->points;
    // Sampled points come in mesh order; around their middle they make a path the finger can follow.
    Vec3 middle;
    for (const Vec3& p : _outline)
        middle += p;
    middle = middle / static_cast<float>(_outline.size());
    // Falling angle gives a path from the -x side over +y to +x and back below. Sorting by angle
    // suits outlines that each ray from the middle crosses once.
    std::sort(_outline.begin(), _outline.end(), [&](const Vec3& a, const Vec3& b) {
        return std::atan2(a.y - middle.y, a.x - middle.x) > std::atan2(b.y - middle.y, b.x - middle.x);
    });
    // A ring piece need not cover its own origin: the middle of its first triangle lies on it.
    const Piece& piece = *crack.Pieces().front();
    // Stands as the spot when the piece has no mesh or the mesh has no triangle.
    _pieceSpot = piece.transform().Position();
    if (const Ref<MeshHolder> holder = piece.GetComponent<MeshHolder>(); holder && holder->mesh) {
        const Mesh& mesh = *holder->mesh;
        if (mesh.triangles.size() >= 3)
            _pieceSpot = piece.transform().TransformPoint(
                (mesh.vertices[mesh.triangles[0]] + mesh.vertices[mesh.triangles[1]] +
                 mesh.vertices[mesh.triangles[2]]) /
                3.0f);
    }
    return true;
}

Vec2 TutorialGesture::FingerAt(const Crack& crack, float seconds, float* pressed) const {
    const float loop = traceSeconds + moveSeconds + holdSeconds;
    // With the default lengths a loop takes 4.5 seconds, so 5 seconds in is 0.5 into the second
    // trace.
    const float t = std::fmod(seconds, loop);
    const Camera& camera = *Camera::Main();
    auto onScreen = [&](Vec3 world) {
        const Vec3 screen = camera.WorldToScreenPoint(world);
        return Vec2{screen.x, screen.y};
    };
    const Vec2 start = CandyBot::FingerForTipOver(crack, _outline.front());
    if (t < traceSeconds) {
        // Once round the outline, at an even pace through the points.
        const float along = t / traceSeconds * static_cast<float>(_outline.size());
        // With 100 points, half the trace time gives along = 50. The cap keeps the index valid
        // should rounding bring along up to the point count.
        const size_t i = std::min(static_cast<size_t>(along), _outline.size() - 1);
        const Vec3& from = _outline[i];
        // The wrap joins the last point to the first, so the trace ends at `start`, where the move
        // to the piece begins.
        const Vec3& to = _outline[(i + 1) % _outline.size()];
        return CandyBot::FingerForTipOver(crack, Vec3::Lerp(from, to, along - static_cast<float>(i)));
    }
    const Vec2 spot = onScreen(_pieceSpot);
    if (t < traceSeconds + moveSeconds) {
        const float s = (t - traceSeconds) / moveSeconds;
        // Smoothstep eases both ends: s = 0.25 gives 0.156 and s = 0.5 gives 0.5. With moveSeconds
        // at 0 this branch is never entered, so nothing is divided by zero.
        return Vec2::Lerp(start, spot, s * s * (3 - 2 * s));
    }
    // Two presses on the piece.
    const float hold = (t - traceSeconds - moveSeconds) / holdSeconds;
    *pressed = std::fmax(0.0f, std::sin(hold * 2 * Scalar::Pi * 2 - Scalar::Pi / 2) * 0.5f + 0.5f);
    // The wave is 0 at hold 0, 0.5 and 1 and peaks at 0.25 and 0.75, so the hand arrives and
    // leaves unpressed.
    return spot;
}

bool TutorialGesture::CrackReminder(const Crack& crack, Vec2* finger, float* pressed) {
    if (crack.stageController->progress != Progress::crack || crack.Pieces().empty()) return false;
    // Zero means no pressable piece has been seen yet. The spot is stored once, and restarting the
    // clock makes the first press begin from its start.
    if (_piecesAtCrackStart == 0) {
        // The pieces show a moment after the stage changes: wait until one can be pressed.
        const std::optional<Vec2> spot = CandyBot::FingerOnPiece(*crack.Pieces().front());
        if (!spot) return false;
        _piecesAtCrackStart = crack.Pieces().size();
        _spotOnScreen = *spot;
        _elapsed = 0;
    }
    // A smaller count means a piece has been cracked. While a finger is down the hand only hides,
    // and it returns afterwards at the stored spot.
    if (crack.Pieces().size() < _piecesAtCrackStart || Input::TouchCount() > 0) return false;
    *finger = _spotOnScreen;
    *pressed = std::fmax(0.0f, std::sin(_elapsed * 2 * Scalar::Pi / 0.8f));
    return true;
}

void TutorialGesture::Show(bool shown) {
    // Only the graphic is switched off; this component keeps receiving frames and can show the
    // hand again.
    if (Ref<Graphic> graphic = GetComponent<Graphic>()) graphic->SetEnabled(shown);
}

VELMORA_REGISTER(TutorialGesture) {
    type.Base<ScriptComponent>()
        .Field("levelIndex", &TutorialGesture::levelIndex)
        .Field("traceSeconds", &TutorialGesture::traceSeconds)
        .Field("moveSeconds", &TutorialGesture::moveSeconds)
        .Field("holdSeconds", &TutorialGesture::holdSeconds)
        .Field("crackStageOnly", &TutorialGesture::crackStageOnly);
}
