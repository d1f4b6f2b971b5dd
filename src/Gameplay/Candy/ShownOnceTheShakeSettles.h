#pragma once
// Keeps the pieces out of the picture while the intact disc shakes in front of them at the end of licking:
// they are shown (active, so that they can subscribe and be hit) when the lick completes, but the disc's
// jitter grows with the frame's length and at a low frame rate would uncover them beside it or bring them
// through its face. They are drawn again once the disc has settled, before it slides back through them.
#include <vector>

#include "Gameplay/Candy/StageTaskController.h"
#include "Platform/Scene/ScriptComponent.h"

class ShownOnceTheShakeSettles : public Engine::ScriptComponent {
public:
    Engine::Ref<StageTaskController> stageTasks;
    // Whose drawing (their own and their children's) waits for the shake to settle.
    std::vector<Engine::Ref<Engine::SceneObject>> objects;

protected:
    void OnAfterFrame() override;

private:
    void Draw(bool drawn);

    bool _hidden = false;
};
