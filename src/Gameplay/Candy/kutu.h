#pragma once
// Raises the stage-set event, which lets the needle take its pose and opens the candy controller's gate.
// (The class keeps its authored name.) In our levels the level-load event calls Stage, so the needle flies
// in while the level is presented and is ready by the first touch.
#include "Framework/Events/GameEvent.h"
#include "Platform/Scene/ScriptComponent.h"

class kutu : public Engine::ScriptComponent {
public:
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> stageSet;

    void Stage();

    void OnValidate() override;
};
