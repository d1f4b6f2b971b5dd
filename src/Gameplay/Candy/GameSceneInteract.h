#pragma once
// The candy's particle moments: a burst between the stages and one at completion, each hidden again after two
// seconds; two seconds after the completion the level is reported as won. The routines run here, so hiding
// this object in the meantime cancels the success.
#include "Platform/Routines/FrameRoutine.h"
#include "Platform/Scene/ScriptComponent.h"

class GameSceneInteract : public Engine::ScriptComponent {
public:
    static constexpr float EffectSeconds = 2.0f;

    Engine::Ref<Engine::SceneObject> midStageParticle;
    Engine::Ref<Engine::SceneObject> completeParticle;

    void SetMidStage();
    void SetComplete();

    void OnValidate() override;

private:
    void Play(const Engine::Ref<Engine::SceneObject>& effect, bool isComplete);
    Engine::FrameRoutine ResetObj(Engine::Ref<Engine::SceneObject> _effectObject, bool isComplete);
};
