/*
 * Links a panel to its neighbours on its first frame and shows or hides it by switching its scene
 * object.
 */
#include "UI/Panel.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"

namespace Game::Scripts::UI {

void Panel::OnFirstFrame() {
    std::vector<Engine::Ref<Panel>> found;
    const Engine::Transform& own = transform();
    // Looks one level down only: a panel nested under a child that has none is not found.
    for (int i = 0; i < own.ChildCount(); ++i)
        if (Engine::Ref<Panel> child = own.GetChild(i).sceneObject().GetComponent<Panel>())
            found.push_back(child);
    children = std::move(found);
    const Engine::Transform* above = own.Parent();
    // A transform at the root has no parent, so the link is left empty.
    parent = above ? above->sceneObject().GetComponent<Panel>() : Engine::Ref<Panel>();
}

void Panel::Display() {
    sceneObject().SetActive(true);
}

void Panel::Hide() {
    sceneObject().SetActive(false);
}

VELMORA_REGISTER(Panel) {
    type.Base<Engine::ScriptComponent>().Method<&Panel::Display>("Display").Method<&Panel::Hide>("Hide");
}

} // namespace Game::Scripts::UI
