#pragma once
// The candy controller: the one place where the player's finger acts on the candy. While the stage is
// `lick` a needle follows the finger and consumes the outline points under its tip; while it is `crack` a
// held finger breaks off the outer pieces one at a time. It tilts the candy and sways the camera holder
// toward the finger in both stages, and announces the end of each stage with an event; the stage flow does
// the rest.
#include <array>
#include <vector>

#include "Framework/Events/GameEvent.h"
#include "Gameplay/Candy/CrackManager.h"
#include "Gameplay/Candy/Piece.h"
#include "Gameplay/Candy/StageController.h"
#include "Gameplay/Candy/test.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Animation/ShakeEffect.h"
#include "Platform/Math/Quat.h"
#include "Platform/Math/Ray3.h"
#include "Platform/Physics/RayHit.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Routines/FrameRoutine.h"
#include "Platform/Scene/ScriptComponent.h"

class Crack : public Engine::ScriptComponent {
public:
    // Distances are world units of a candy lying in the XY plane and facing the camera along z.
    static constexpr float LickRadius = 0.3f;
    static constexpr float NeedleRayOffset = 0.05f;
    static constexpr float NeedleDepth = 2.52f;
    static constexpr float RayLength = 200.0f;
    static constexpr float CrackInterval = 0.2f;
    static constexpr float CrackShakeSeconds = 0.25f;

    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onLickComplete;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onCrackComplete;
    Engine::Ref<StageController> stageController;
    Engine::Ref<::test> test;
    // The candy body tilted toward the finger; its first-frame pose is the tilt's pivot and start.
    Engine::Ref<Engine::Transform> lickRoot;
    // Moves toward the finger; its first child's first child is the model that StageSet poses.
    Engine::Ref<Engine::Transform> needle;
    Engine::Ref<Engine::Transform> needleTip;
    Engine::Ref<Engine::SceneObject> piecesRoot;
    // Outline points at the start of the level, the basis of the completion threshold.
    float pieceHold = 0;
    // Whether the per-frame check runs.
    bool progress = true;
    Engine::Ref<Engine::SceneObject> sparkle;
    Engine::Ref<Engine::Animation> needleAnim;
    // The needle model's local pose once the stage is set (only x and y of the angles count).
    Engine::Vec3 animPos;
    Engine::Vec3 animRot;
    // Selects the faster needle.
    bool needleIt = false;

    // Wired to the stage-set event: brings the needle model into its pose, then opens the gate.
    void StageSet();
    // Hides, then shows, every piece not yet cracked.
    void SetLevelStart();
    void SetMidLevel();

    // For tools that watch the play (the bot, tests): the pieces not yet cracked, and whether the needle is
    // in place.
    const std::vector<Engine::Ref<Piece>>& Pieces() const { return pieces; }
    bool GoodToGo() const { return goodToGo; }
    // The rate the needle follows the finger at (the share of the gap it closes is this times the frame's
    // time), as the last lick step set it.
    float NeedleSpeed() const { return needleSpeed; }
    // The lick stage ends once fewer points than this are left of `startingPoints`.
    static float LickLimit(float startingPoints);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnValidate() override;

private:
    static constexpr size_t NeedleRayCount = 5;

    void CrackCheck();
    void LickStep(const Engine::Ray3& touchRay);
    void CrackStep(const Engine::Ray3& touchRay);
    std::array<Engine::Ray3, NeedleRayCount> NeedleRays(const Engine::Camera& camera) const;
    void Yehey(const Engine::RayHit& hit);
    // Removes every point within the lick radius of `at`; true when the removals passed the completion limit.
    bool ConsumePointsNear(Engine::Vec3 at);
    void CompleteLick();
    void FaceTargetLick(Engine::Vec3 hitPos, Engine::Vec3 rotateObj);
    void FaceTargetCrack(Engine::Vec3 hitPos, Engine::Vec3 rotateObj);
    void FaceCam(Engine::Vec3 hitPos, Engine::Vec3 rotateObj);
    // Lerps the shared tilt toward `look` and returns the clamped local angles for the tilted roots.
    Engine::Vec3 TiltToward(Engine::Quat look);
    // Turns the disc's root and the pieces' root alike.
    void Tilt(Engine::Vec3 euler);
    Engine::FrameRoutine SetNeedlePosRot();
    void ShowPieces(bool shown);
    void StopLicking();

    Engine::Ref<CrackManager> crackManager;
    std::vector<Engine::Ref<Piece>> pieces;
    // Seconds of held touch since the last crack.
    float t = 0;
    bool oneTime = false;
    Engine::Vec3 hold;
    Engine::Ref<Engine::ShakeEffect> shaker;
    bool goodToGo = false;
    float needleSpeed = 3;
    Engine::Quat _holdRotation;
    Engine::Quat _camRotHold;
};
