#include "Gameplay/Kit/WorldLabel.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/UI/RectTransform.h"

namespace Game::Scripts::Play {

using Engine::RectTransform;

void WorldLabel::OnAfterFrame() {
    const Engine::Ref<RectTransform> layout = GetComponent<RectTransform>();
    const Engine::SceneObject* parent = sceneObject().Parent();
    const Engine::Ref<RectTransform> area =
        parent ? parent->GetComponent<RectTransform>() : Engine::Ref<RectTransform>();
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!layout || !area || !camera || !target) return;
    const Engine::Vec3 screen = camera->WorldToScreenPoint(target->Position() + offset);
    // A point behind the camera would project mirrored; a subtree scaled to 0 is neither drawn nor hit.
    layout->scale = screen.z > camera->nearClipPlane ? 1.0f : 0.0f;
    layout->anchorMin = layout->anchorMax = {0, 0};
    layout->anchoredPosition =
        Engine::Vec2{screen.x, screen.y} / layout->ScaleFactor() - area->CanvasRect().Min();
}

VELMORA_REGISTER(WorldLabel) {
    type.Base<Engine::ScriptComponent>()
        .Field("target", &WorldLabel::target)
        .Field("offset", &WorldLabel::offset)
        // After the kit's chase camera (which moves after every frame too), so the label is where the picture
        // shows its object.
        .ExecutionOrder(1000);
}

} // namespace Game::Scripts::Play
