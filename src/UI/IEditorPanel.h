#pragma once
// What the level picker reports: the load button with the chosen level index, and its close button.
namespace Game::Scripts::UI {

class EditorPanel;

class IEditorPanel {
public:
    virtual ~IEditorPanel() = default;
    virtual void EditorPanelLoadLevelButtonTapped(EditorPanel& panel, int levelIdx) = 0;
    virtual void EditorPanelCloseButtonTapped(EditorPanel& panel) = 0;
};

} // namespace Game::Scripts::UI
