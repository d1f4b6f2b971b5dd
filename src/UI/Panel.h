#pragma once
// A screen of the UI canvas: visible exactly when its scene object is active. It knows its panel neighbours
// (the panel on its parent object, the panels on its direct children) from its first active frame on.
#include <vector>

#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Game::Scripts::UI {

class Panel : public Engine::ScriptComponent {
public:
    // Empty when the parent object carries no panel.
    Engine::Ref<Panel> parent;
    // In child order; children without a panel are skipped.
    std::vector<Engine::Ref<Panel>> children;

    virtual void Display();
    virtual void Hide();

protected:
    // Runs once, on the first frame the panel is active; overrides call it first.
    void OnFirstFrame() override;
};

} // namespace Game::Scripts::UI
