/*
 * Runs two frame routines that event calls start. The first jitters the leading lick-stage object
 * for a second, slides it forward, hides the whole list and then sets the crack controller's
 * progress flag; the second spins the middle piece and turns it back upright. Other components
 * follow the jitter through the _shaking flag.
 */
#include "Gameplay/Candy/StageTaskController.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Runtime/Random.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/Transform.h"

using namespace Engine;

void StageTaskController::DisableObjects() {
    StartRoutine(PassToMidStage());
}

void StageTaskController::SetComplete() {
    StartRoutine(StartComplete());
}

FrameRoutine StageTaskController::PassToMidStage() {
    // Looked up every step: the object may go while the routine waits.
    const Ref<SceneObject> shaken = firstStageObjs.at(0);
    // World forward used as a local position: the objects' parent is expected to be at rest.
    const Vec3 target = shaken->transform().Forward() * 2.0f;
    _shaking = true;
    for (float s = 0;;) {
        const float elapsed = Time::DeltaTime();
        s += elapsed;
        if (s >= 1.0f) break;
        // Each offset is taken from the local origin, so the jitter never drifts. Its reach
        // follows the frame time: about 0.08 units at 60 frames a second, 0.5 at 10.
        shaken->transform().SetLocalPosition(Random::InsideUnitSphere() * (5.0f * elapsed));
        co_await NextFrame{};
    }
    shaken->transform().SetLocalPosition(Vec3::Zero());
    // Cleared while the object rests at zero and a frame before the slide, so whatever waits on
    // Shaking is drawn again before the disc moves.
    _shaking = false;
    co_await NextFrame{};
    for (float s = 0;;) {
        // Half speed: the 0.75 that ends the slide is passed after about 1.5 seconds.
        s += Time::DeltaTime() * 0.5f;
        Transform& slid = shaken->transform();
        const Vec3 from = slid.LocalPosition();
        // Covers a growing share of the distance still left, up to about 0.375 a frame, which
        // makes the start soft.
        slid.SetLocalPosition(from + (target - from) * Scalar::Clamp01(s * 0.5f));
        if (s > 0.75f) {
            for (const Ref<SceneObject>& object : firstStageObjs)
                object->SetActive(false);
            crack->progress = true;
            co_return;
        }
        co_await NextFrame{};
    }
}

FrameRoutine StageTaskController::StartComplete() {
    for (float s = 0;;) {
        const float elapsed = Time::DeltaTime();
        s += elapsed;
        Transform& piece = middlePiece->transform();
        if (s < 0.7f) {
            Log::Debug("burda");
            // The goal stays 90 degrees ahead of the current angle, so the piece keeps turning, at
            // roughly 900 degrees a second.
            const float y = piece.LocalEulerAngles().y;
            piece.SetLocalRotation(
                Quat::Slerp(piece.LocalRotation(), Quat::Euler(0, y + 90, 0), elapsed * 10));
        } else {
            piece.SetLocalRotation(Quat::Slerp(piece.LocalRotation(), Quat::Identity(), elapsed * 25));
        }
        if (s > 1.4f) co_return;
        co_await NextFrame{};
    }
}

void StageTaskController::OnValidate() {
    if (!crack) Log::Warning("{}: 'crack' is not set", Describe());
    if (!middlePiece) Log::Warning("{}: 'middlePiece' is not set", Describe());
    if (firstStageObjs.empty())
        Log::Warning("{}: 'firstStageObjs' is empty, so the crack stage could never start", Describe());
}

VELMORA_REGISTER(StageTaskController) {
    type.Base<ScriptComponent>()
        .Field("crack", &StageTaskController::crack)
        .Field("middlePiece", &StageTaskController::middlePiece)
        .Field("firstStageObjs", &StageTaskController::firstStageObjs)
        .Method<&StageTaskController::DisableObjects>("DisableObjects")
        .Method<&StageTaskController::SetComplete>("SetComplete");
}
