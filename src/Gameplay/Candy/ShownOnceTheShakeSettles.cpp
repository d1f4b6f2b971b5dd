#include "Gameplay/Candy/ShownOnceTheShakeSettles.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Rendering/MeshRenderer.h"

void ShownOnceTheShakeSettles::OnAfterFrame() {
    // After the routines, so the disc's step of this frame is known, and before the frame is drawn.
    const bool shaking = stageTasks && stageTasks->Shaking();
    if (shaking == _hidden) return;
    _hidden = shaking;
    Draw(!shaking);
}

void ShownOnceTheShakeSettles::Draw(bool drawn) {
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            for (const Engine::Ref<Engine::MeshRenderer>& renderer :
                 object->GetComponentsInChildren<Engine::MeshRenderer>(true))
                renderer->SetEnabled(drawn);
}

VELMORA_REGISTER(ShownOnceTheShakeSettles) {
    type.Base<Engine::ScriptComponent>()
        .Field("stageTasks", &ShownOnceTheShakeSettles::stageTasks)
        .Field("objects", &ShownOnceTheShakeSettles::objects);
}
