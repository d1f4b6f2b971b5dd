#pragma once
// The level picker for testing: a drop-down of every authored level ("Level #1" ...), filled the first time
// the panel is shown, with load and close buttons.
#include "Platform/Objects/Ref.h"
#include "Platform/UI/Dropdown.h"
#include "UI/IEditorPanel.h"
#include "UI/Panel.h"
#include "UI/PanelListener.h"

namespace Engine {
template <typename T> class TypeBuilder;
}

namespace Game::Scripts::UI {

class EditorPanel : public Panel {
public:
    PanelListener<IEditorPanel> listener;

    // Reports the chosen option's index (from 0), which is the level index to load.
    void LoadLevelButtonTapped();
    void CloseButtonTapped();

    static void Reflect(Engine::TypeBuilder<EditorPanel>& type);

protected:
    void OnFirstFrame() override;

private:
    Engine::Ref<Engine::Dropdown> levelsDropdown;
};

} // namespace Game::Scripts::UI
