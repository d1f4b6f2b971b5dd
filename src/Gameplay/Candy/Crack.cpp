/*
 * Turns the first touch into licking or cracking, one step per frame. OnFrame lets CrackCheck run
 * only while the level is started, `goodToGo` is set and `progress` is true; CrackCheck then hands
 * the touch ray to LickStep or CrackStep, and both tilt the candy and sway the camera before
 * acting on the hit. OnFirstFrame has to come first, because it fills the piece list, the starting
 * point count and the rotations that the later steps build on. Finishing either stage clears
 * `progress`, and nothing in this class sets it again.
 */
#include "Gameplay/Candy/Crack.h"

#include <algorithm>

#include "Managers/LevelManager.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Log/Log.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

using namespace Engine;
using Game::Scripts::Play::Level;
using Velmora::Managers::LevelManager;

namespace {

// The candy faces the camera along z, so both tilt arguments are taken on the plane z = -2.
constexpr float TiltPlaneZ = -2.0f;
const Vec3 Backward{0, 0, -1};

// Euler angles come back in 0..360; the tilt works with small signed angles.
float Signed(float degrees) {
    // 358 becomes -2, while 200 stays 200 and so ends at the upper limit of the caller's clamp.
    return degrees > 270.0f ? degrees - 360.0f : degrees;
}

} // namespace

void Crack::OnFirstFrame() {
    crackManager = &CrackManager::Instance();
    shaker = FindComponent<ShakeEffect>();
    // Collected before SetLevelStart, which hides exactly the pieces in this list.
    pieces = piecesRoot->GetComponentsInChildren<Piece>();
    SetLevelStart();
    hold = lickRoot->Position();
    _holdRotation = lickRoot->Rotation();
    _camRotHold = shaker->transform().Rotation();
    test->CalculateFacingArea(*test->meshFilter->mesh, Backward);
    // Taken once, right after sampling, so the completion limit stays fixed while the points
    // disappear.
    pieceHold = static_cast<float>(test->points.size());
    if (test->points.empty())
        Log::Warning("{}: the outline {} gave no points, so the lick stage can never complete", Describe(),
                     test->Describe());
}

void Crack::OnFrame() {
    const Ref<Level> level = LevelManager::Instance().CurrentLevel();
    if (level->state == Level::State::Started && goodToGo && progress) CrackCheck();
}

void Crack::CrackCheck() {
    // A lifted finger is handled by the Ended phase below, so a frame without touches has nothing
    // to switch off.
    if (Input::TouchCount() == 0) return;
    const TouchSample& touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        StopLicking();
        return;
    }
    if (touch.phase != TouchPhase::Moved && touch.phase != TouchPhase::Stationary) return;
    // The time also runs during the lick stage, so the first crack need not wait for the interval.
    // The frame in which a touch begins adds nothing, as it has already returned above.
    t += Time::DeltaTime();
    const Ray3 touchRay = Camera::Main()->ScreenPointToRay({touch.position.x, touch.position.y, 0});
    switch (stageController->progress) {
    case Progress::lick:
        LickStep(touchRay);
        break;
    case Progress::crack:
        CrackStep(touchRay);
        break;
    default:
        break;
    }
}

std::array<Ray3, Crack::NeedleRayCount> Crack::NeedleRays(const Camera& camera) const {
    // Beside the tip as well as through it, so an outline just off the tip still counts.
    static constexpr std::array<Vec3, NeedleRayCount> Offsets = {
        Vec3{0, 0, 0}, Vec3{0, NeedleRayOffset, 0}, Vec3{0, -NeedleRayOffset, 0}, Vec3{NeedleRayOffset, 0, 0},
        Vec3{-NeedleRayOffset, 0, 0}};
    const Vec3 tip = needleTip->Position();
    std::array<Ray3, NeedleRayCount> rays;
    for (size_t i = 0; i < NeedleRayCount; ++i)
        rays[i] = camera.ScreenPointToRay(camera.WorldToScreenPoint(tip + Offsets[i]));
    return rays;
}

void Crack::LickStep(const Ray3& touchRay) {
    // The needle rays start where the tip is before this frame's move, seen by the camera before its sway.
    const std::array<Ray3, NeedleRayCount> needleRays = NeedleRays(*Camera::Main());
    const std::optional<RayHit> touched = Physics::Raycast(touchRay, RayLength);
    // A touch that hits nothing leaves the needle, the sparkle and the tilt as they were.
    if (!touched) return;
    const Vec3 p = touched->point;
    needleSpeed = needleIt ? 12.0f : 10.0f;
    // Both points share one z, so the direction between them lies in the XY plane. With the pivot
    // at (0, 0) and a hit at (1, 2), the difference is (2, 2, 0).
    const Vec3 hitPos{p.x + 1, p.y, TiltPlaneZ}, rotateObj{hold.x, hold.y, TiltPlaneZ};
    FaceTargetLick(hitPos, rotateObj);
    FaceCam(hitPos, rotateObj);
    const Vec3 from = needle->Position();
    const Vec3 to{p.x, p.y, p.z - NeedleDepth};
    // Closes a share of the gap: at speed 10, a frame of 0.02 s covers a fifth of it. The clamp
    // keeps a frame longer than 0.1 s from overshooting the finger.
    needle->SetPosition(from + (to - from) * Scalar::Clamp01(Time::DeltaTime() * needleSpeed));
    // The first ray that hits a collider decides, whatever its tag; the rays beside the tip matter
    // only when the earlier ones hit nothing.
    for (const Ray3& ray : needleRays)
        if (const std::optional<RayHit> licked = Physics::Raycast(ray, RayLength)) {
            Yehey(*licked);
            return;
        }
}

void Crack::Yehey(const RayHit& hit) {
    if (!hit.collider->CompareTag("thin")) {
        StopLicking();
        return;
    }
    sparkle->SetActive(true);
    needleAnim->SetEnabled(true);
    // The event comes last, when the point list is already compacted and `progress` cleared, so a
    // listener sees the finished state and may set `progress` again.
    if (ConsumePointsNear(hit.point)) CompleteLick();
}

float Crack::LickLimit(float startingPoints) {
    // 200 points give a limit of 10, so the stage ends with 9 left; exactly 100 points still use
    // the larger share and give 7.
    return startingPoints * (startingPoints > 100 ? 5.0f : 7.0f) / 100.0f;
}

bool Crack::ConsumePointsNear(Vec3 at) {
    std::vector<Vec3>& points = test->points;
    const float limit = LickLimit(pieceHold);
    const Vec2 center{at.x, at.y};
    // One stable pass that keeps the survivors in order; the list stays whole even if a caller's event
    // handler fails, because the event is raised after the pass.
    bool completed = false;
    size_t kept = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3 point = points[i];
        // Depth is left out: only the distance in the XY plane counts.
        if (Vec2::Distance(center, {point.x, point.y}) < LickRadius) {
            // `i + 1 - kept` is the number removed so far, this point included. With 200 points, i
            // = 9 and kept = 4, six are gone and 194 remain.
            const size_t remaining = points.size() - (i + 1 - kept);
            // `oneTime` lets completion happen once, while the pass goes on removing the other
            // points within the radius.
            if (limit > static_cast<float>(remaining) && !oneTime) {
                needle->sceneObject().SetActive(false);
                progress = false;
                oneTime = true;
                completed = true;
            }
            continue;
        }
        // `kept` never passes `i`, so no unread point is overwritten. The order must survive,
        // because LickedOutline::Repaint matches the remaining points to the sampled ones in
        // sequence.
        points[kept++] = point;
    }
    points.resize(kept);
    return completed;
}

void Crack::CompleteLick() {
    onLickComplete->Raise();
}

void Crack::CrackStep(const Ray3& touchRay) {
    // Clears the sparkle and needle animation that the last lick may have left running.
    StopLicking();
    const std::optional<RayHit> touched = Physics::Raycast(touchRay, RayLength);
    if (!touched) return;
    const Vec3 p = touched->point;
    const Vec3 hitPos{p.x + 1, p.y, TiltPlaneZ}, rotateObj{hold.x, hold.y, TiltPlaneZ};
    FaceTargetCrack(hitPos, rotateObj);
    FaceCam(hitPos, rotateObj);
    // Tilt and sway follow the finger on whatever it hits; only the break needs the tag and the
    // interval. With frames of 0.06 s, the fourth one after a crack (0.24 s) can break the next
    // piece.
    if (!touched->collider->CompareTag("Piece") || !(t > CrackInterval)) return;
    StartRoutine(shaker->Shake(CrackShakeSeconds));
    // Announced before the list changes, so subscribers hear of the last piece before the
    // completion event, and Pieces() still holds it during the call.
    crackManager->Cracked(Ref<SceneObject>(&touched->sceneObject()));
    if (const Ref<Piece> piece = touched->GetComponent<Piece>()) {
        auto found = std::find(pieces.begin(), pieces.end(), piece);
        if (found != pieces.end()) pieces.erase(found);
    }
    t = 0;
    if (pieces.empty()) {
        // Cleared before the event, so that a listener which sets it again is not overruled.
        progress = false;
        onCrackComplete->Raise();
    }
}

void Crack::StopLicking() {
    sparkle->SetActive(false);
    needleAnim->SetEnabled(false);
}

Vec3 Crack::TiltToward(Quat look) {
    // The unclamped rotation is carried from frame to frame and across both stages, so the tilt
    // has no jump at the stage change. At 0.5 per second, a 0.02 s frame moves it 1% of the way.
    _holdRotation = Quat::Lerp(_holdRotation, look, Time::DeltaTime() * 0.5f);
    const Vec3 euler = _holdRotation.EulerAngles();
    // Without Signed, an x of 358 would clamp to 5 instead of 0. The y range lies around 180, away
    // from the wrap, and needs no such step.
    return {Scalar::Clamp(Signed(euler.x), 0.0f, 5.0f), Scalar::Clamp(euler.y, 175.0f, 185.0f), 0};
}

void Crack::FaceTargetLick(Vec3 hitPos, Vec3 rotateObj) {
    const Vec3 direction = (hitPos - rotateObj).Normalized();
    // The opposite sign to the crack stage, so the same finger position draws the shared rotation
    // the other way.
    Tilt(TiltToward(Quat::LookRotation(-direction)));
}

void Crack::FaceTargetCrack(Vec3 hitPos, Vec3 rotateObj) {
    const Vec3 direction = (hitPos - rotateObj).Normalized();
    Tilt(TiltToward(Quat::LookRotation(direction)));
}

void Crack::Tilt(Vec3 euler) {
    // The pieces lie just behind the disc in both stages: tilted apart, the disc's far side would sink behind
    // the middle piece while licking, and the disc would leave across a slanted seam instead of all at once.
    lickRoot->SetLocalEulerAngles(euler);
    piecesRoot->transform().SetLocalEulerAngles(euler);
}

void Crack::FaceCam(Vec3 hitPos, Vec3 rotateObj) {
    const Vec3 direction = (hitPos - rotateObj).Normalized();
    _camRotHold = Quat::Lerp(_camRotHold, Quat::LookRotation(direction), Time::DeltaTime() / 6.0f);
    const Vec3 euler = _camRotHold.EulerAngles();
    // Both ranges span zero, so both angles need Signed: 359.5 becomes -0.5 and stays within the
    // limits.
    shaker->transform().SetLocalEulerAngles(
        {Scalar::Clamp(Signed(euler.x), -0.75f, 0.75f), Scalar::Clamp(Signed(euler.y), -0.75f, 0.75f), 0});
}

void Crack::StageSet() {
    StartRoutine(SetNeedlePosRot());
}

FrameRoutine Crack::SetNeedlePosRot() {
    float s = 0;
    for (;;) {
        s += Time::DeltaTime();
        Transform& model = needle->GetChild(0).GetChild(0);
        const Vec3 position = model.LocalPosition();
        model.SetLocalPosition(position + (animPos - position) * Scalar::Clamp01(s / 1.25f));
        // Plain numbers, not the short way round: the authored angles say which way the needle turns.
        const Vec3 euler = model.LocalEulerAngles();
        model.SetLocalEulerAngles(
            {Scalar::Lerp(euler.x, animRot.x, s / 1.1f), Scalar::Lerp(euler.y, animRot.y, s / 1.1f), 0});
        // Position alone decides the end, so the model may stop up to 0.1 short, with the angles
        // this pass gave it. Until then touches have no effect.
        if (Vec3::Distance(model.LocalPosition(), animPos) < 0.1f) {
            goodToGo = true;
            co_return;
        }
        co_await NextFrame{};
    }
}

void Crack::SetLevelStart() {
    ShowPieces(false);
}

void Crack::SetMidLevel() {
    ShowPieces(true);
}

void Crack::ShowPieces(bool shown) {
    // Cracked pieces have left the list, so showing the rest does not bring them back. Before
    // OnFirstFrame the list is empty and this does nothing.
    for (const Ref<Piece>& piece : pieces)
        piece->sceneObject().SetActive(shown);
}

void Crack::OnValidate() {
    auto require = [this](bool present, const char* field) {
        if (!present) Log::Warning("{}: '{}' is not set", Describe(), field);
    };
    require(static_cast<bool>(onLickComplete), "onLickComplete");
    require(static_cast<bool>(onCrackComplete), "onCrackComplete");
    require(static_cast<bool>(stageController), "stageController");
    require(static_cast<bool>(test), "test");
    require(static_cast<bool>(lickRoot), "lickRoot");
    require(static_cast<bool>(needle), "needle");
    require(static_cast<bool>(needleTip), "needleTip");
    require(static_cast<bool>(piecesRoot), "piecesRoot");
    require(static_cast<bool>(sparkle), "sparkle");
    require(static_cast<bool>(needleAnim), "needleAnim");
    // The same child path that SetNeedlePosRot follows without a check.
    if (needle && (needle->ChildCount() == 0 || needle->GetChild(0).ChildCount() == 0))
        Log::Warning("{}: the needle {} has no model (a child of its first child) to pose", Describe(),
                     needle->sceneObject().Path());
    if (test && test->meshFilter && test->meshFilter->mesh) {
        // Sample on a copy: checking must leave the level as authored.
        const std::vector<Vec3> authored = test->points;
        // Emptied first, so that authored points cannot pass for sampled ones in the test below.
        test->points.clear();
        test->CalculateFacingArea(*test->meshFilter->mesh, Backward);
        const bool sampled = !test->points.empty();
        test->points = authored;
        if (!sampled)
            Log::Warning("{}: the outline {} gives no points, so the lick stage could never complete",
                         Describe(), test->Describe());
    } else if (test) {
        Log::Warning("{}: the outline {} has no mesh to sample", Describe(), test->Describe());
    }
}

VELMORA_REGISTER(Crack) {
    // Run-time state such as `pieceHold`, `progress` and the piece list is not registered.
    type.Base<ScriptComponent>()
        .Field("onLickComplete", &Crack::onLickComplete)
        .Field("onCrackComplete", &Crack::onCrackComplete)
        .Field("stageController", &Crack::stageController)
        .Field("test", &Crack::test)
        .Field("lickRoot", &Crack::lickRoot)
        .Field("needle", &Crack::needle)
        .Field("needleTip", &Crack::needleTip)
        .Field("piecesRoot", &Crack::piecesRoot)
        .Field("sparkle", &Crack::sparkle)
        .Field("needleAnim", &Crack::needleAnim)
        .Field("animPos", &Crack::animPos)
        .Field("animRot", &Crack::animRot)
        .Field("needleIt", &Crack::needleIt)
        .Method<&Crack::StageSet>("StageSet")
        .Method<&Crack::SetLevelStart>("SetLevelStart")
        .Method<&Crack::SetMidLevel>("SetMidLevel");
}
