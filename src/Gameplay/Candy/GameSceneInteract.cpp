/*
 * Shows a particle object and starts a routine that hides it again after `EffectSeconds`; both
 * moments share this path, and a flag carried into the routine decides whether it ends by
 * reporting success.
 */
#include "Gameplay/Candy/GameSceneInteract.h"

#include "Managers/LevelManager.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Scene/Transform.h"

using namespace Engine;

void GameSceneInteract::SetMidStage() {
    Play(midStageParticle, false);
}

void GameSceneInteract::SetComplete() {
    Play(completeParticle, true);
}

void GameSceneInteract::Play(const Ref<SceneObject>& effect, bool isComplete) {
    effect->SetActive(true);
    StartRoutine(ResetObj(effect, isComplete));
    // Each effect also sets this object's local rotation back to zero.
    transform().SetLocalEulerAngles(Vec3::Zero());
}

// The reference is taken by value because the routine outlives the call that started it.
FrameRoutine GameSceneInteract::ResetObj(Ref<SceneObject> _effectObject, bool isComplete) {
    co_await Seconds{EffectSeconds};
    _effectObject->SetActive(false);
    // Reported only after the wait, once the effect is hidden.
    if (isComplete) Velmora::Managers::LevelManager::Instance().SuccessCurrentLevel();
}

void GameSceneInteract::OnValidate() {
    if (!midStageParticle) Log::Warning("{}: 'midStageParticle' is not set", Describe());
    if (!completeParticle)
        Log::Warning("{}: 'completeParticle' is not set, so the level could never succeed", Describe());
}

VELMORA_REGISTER(GameSceneInteract) {
    type.Base<ScriptComponent>()
        .Field("midStageParticle", &GameSceneInteract::midStageParticle)
        .Field("completeParticle", &GameSceneInteract::completeParticle)
        .Method<&GameSceneInteract::SetMidStage>("SetMidStage")
        .Method<&GameSceneInteract::SetComplete>("SetComplete");
}
