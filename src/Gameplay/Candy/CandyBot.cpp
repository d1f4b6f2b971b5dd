#include "Gameplay/Candy/CandyBot.h"

#include <limits>

#include "Managers/LevelManager.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/RectTransform.h"
#include "UI/LevelSucceededPanel.h"

using namespace Engine;
using Game::Scripts::Play::Level;

namespace {

Vec2 ScreenOf(const Camera& camera, Vec3 world) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// The piece the finger's ray would hit first there, if it is one still to crack.
bool RayMeetsPiece(const Camera& camera, Vec2 finger, const Piece& piece) {
    const std::optional<RayHit> hit =
        Physics::Raycast(camera.ScreenPointToRay({finger.x, finger.y, 0}), Crack::RayLength);
    return hit && hit->collider->GetComponent<Piece>().TryGet() == &piece;
}

} // namespace

Vec2 CandyBot::FingerForTipOver(const Crack& crack, Vec3 point) {
    const Camera& camera = *Camera::Main();
    const Vec3 eye = camera.transform().Position();
    // The needle settles `NeedleDepth` in front of the finger's hit, which lies about as deep as the outline;
    // the tip keeps its offset from the needle's holder (which a lead may put ahead of the trailing needle,
    // where the needle is going). Find the hit that puts the tip on the camera's line to the point.
    const Transform& holder = crack.needle->ChildCount() > 0 ? crack.needle->GetChild(0) : *crack.needle;
    const Vec3 tipOffset = crack.needleTip->Position() - holder.Position();
    const float tipDepth = point.z - Crack::NeedleDepth + tipOffset.z;
    const Vec3 onSightLine = eye + (point - eye) * ((tipDepth - eye.z) / (point.z - eye.z));
    const Vec3 hit{onSightLine.x - tipOffset.x, onSightLine.y - tipOffset.y, point.z};
    return ScreenOf(camera, hit);
}

std::optional<Vec2> CandyBot::FingerOnPiece(const Piece& piece) {
    const Camera& camera = *Camera::Main();
    const Transform& where = piece.transform();
    if (RayMeetsPiece(camera, ScreenOf(camera, where.Position()), piece))
        return ScreenOf(camera, where.Position());
    // A piece of a ring need not cover its own origin: try the middle of each of its triangles.
    const Ref<MeshHolder> holder = piece.GetComponent<MeshHolder>();
    if (!holder || !holder->mesh) return std::nullopt;
    const Mesh& mesh = *holder->mesh;
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const Vec3 middle = (mesh.vertices[mesh.triangles[i]] + mesh.vertices[mesh.triangles[i + 1]] +
                             mesh.vertices[mesh.triangles[i + 2]]) /
                            3.0f;
        const Vec2 finger = ScreenOf(camera, where.TransformPoint(middle));
        if (RayMeetsPiece(camera, finger, piece)) return finger;
    }
    return std::nullopt;
}

CandyBot::Finger CandyBot::Next() {
    // Looked up, never created: the bot must not bring a manager into a scene that has none (the splash).
    const Ref<Velmora::Managers::LevelManager> manager = FindComponent<Velmora::Managers::LevelManager>();
    const Ref<Crack> crack = FindComponent<Crack>();
    if (!manager || !manager->CurrentLevel() || !crack || !Camera::Main()) return Lift();
    const Ref<Level> level = manager->CurrentLevel();
    switch (level->state) {
    case Level::State::Loaded:
        // The first touch starts the level: taps on the candy, away from every button.
        if (_last.down) return Lift();
        return _last = {true, ScreenOf(*Camera::Main(), crack->lickRoot->Position())};
    case Level::State::Started:
        if (!crack->GoodToGo() || !crack->progress) return Lift();
        return crack->stageController->progress == Progress::lick ? Lick(*crack) : CrackPieces(*crack);
    case Level::State::Succeed:
        return TapNextButton();
    default:
        return Lift();
    }
}

std::optional<InputEvent> CandyBot::NextTouch() {
    const Finger finger = Next();
    if (!finger.down && !_touching) return std::nullopt;
    InputEvent event;
    event.id = 0;
    event.position = finger.position;
    event.type = !finger.down ? InputEvent::Type::TouchUp
                 : _touching  ? InputEvent::Type::TouchMove
                              : InputEvent::Type::TouchDown;
    _touching = finger.down;
    return event;
}

CandyBot::Finger CandyBot::Lick(const Crack& crack) {
    const std::vector<Vec3>& points = crack.test->points;
    if (points.empty()) return Lift();
    // The nearest point left to where the tip now looks down on the candy: the tip sweeps along the outline,
    // licking as it goes.
    const Vec3 eye = Camera::Main()->transform().Position();
    const Vec3 tip = crack.needleTip->Position();
    const Vec3 sighted = eye + (tip - eye) * ((points.front().z - eye.z) / (tip.z - eye.z));
    const Vec3* nearest = &points.front();
    float best = std::numeric_limits<float>::max();
    for (const Vec3& point : points)
        if (const float d = Vec2::Distance({point.x, point.y}, {sighted.x, sighted.y}); d < best) {
            best = d;
            nearest = &point;
        }
    return _last = {true, FingerForTipOver(crack, *nearest)};
}

CandyBot::Finger CandyBot::CrackPieces(const Crack& crack) {
    for (const Ref<Piece>& piece : crack.Pieces())
        if (piece)
            if (std::optional<Vec2> finger = FingerOnPiece(*piece)) return _last = {true, *finger};
    return Lift();
}

CandyBot::Finger CandyBot::TapNextButton() {
    const Ref<Game::Scripts::UI::LevelSucceededPanel> panel =
        FindComponent<Game::Scripts::UI::LevelSucceededPanel>();
    if (!panel) return Lift();
    const Ref<Button> next = panel->sceneObject().GetComponentInChildren<Button>();
    if (!next || !next->IsActiveAndEnabled()) return Lift();
    if (_last.down) return Lift();
    const Rect rect = next->GetComponent<RectTransform>()->ScreenRect();
    return _last = {true, {rect.x + rect.width / 2, rect.y + rect.height / 2}};
}

CandyBot::Finger CandyBot::Lift() {
    _last.down = false;
    return _last;
}
