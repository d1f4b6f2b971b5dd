#pragma once
// The splash scene's one job: on its first frame, ask the load manager for the game scene. It shows no
// progress; the loaded scene replaces the splash scene when it activates.
#include "Platform/Scene/ScriptComponent.h"

namespace Game::Scripts::UI {

class Splash : public Engine::ScriptComponent {
public:
    // Build index of the scene to load (the game scene).
    int sceneToLoad = 0;

protected:
    void OnFirstFrame() override;
};

} // namespace Game::Scripts::UI
