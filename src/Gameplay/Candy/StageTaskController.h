#pragma once
// Animates what happens between and after the candy's stages: the lick-stage objects shake, slide away and
// disappear before the candy controller is re-armed for cracking, and the middle piece spins when the candy
// is done.
#include <vector>

#include "Gameplay/Candy/Crack.h"
#include "Platform/Routines/FrameRoutine.h"
#include "Platform/Scene/ScriptComponent.h"

class StageTaskController : public Engine::ScriptComponent {
public:
    Engine::Ref<Crack> crack;
    Engine::Ref<Engine::SceneObject> middlePiece;
    // The lick stage's own objects; the first is shaken and slid, all are hidden at the end. At least one.
    std::vector<Engine::Ref<Engine::SceneObject>> firstStageObjs;

    // Wired to the lick-complete event.
    void DisableObjects();
    // Wired to the crack-complete event.
    void SetComplete();

    void OnValidate() override;

    // Whether the lick-stage objects are shaking, before they slide away.
    bool Shaking() const { return _shaking; }

private:
    Engine::FrameRoutine PassToMidStage();
    Engine::FrameRoutine StartComplete();

    bool _shaking = false;
};
