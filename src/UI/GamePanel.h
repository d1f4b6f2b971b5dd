#pragma once
// The in-game panel: level number, progress bar, settings button and, in development builds only, the level
// picker's button. It initialises the analytics SDK when created.
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "UI/IGamePanel.h"
#include "UI/LevelProgressBar.h"
#include "UI/Panel.h"
#include "UI/PanelListener.h"

namespace Engine {
template <typename T> class TypeBuilder;
}

namespace Game::Scripts::UI {

class GamePanel : public Panel {
public:
    // Assigned by the menu manager on its first frame.
    PanelListener<IGamePanel> listener;

    // Shows "LEVEL " and levelIndex + 1, and passes the index on to the progress bar.
    void UpdateLevelIndex(int levelIndex);
    void UpdateProgressBar(float newProgress);
    void DisplaySettingsButton(bool display);

    // Button handlers, wired to the buttons' clicks.
    void SettingsButtonTapped();
    void EditorButtonTapped();

    // Registers the authored fields, private ones included.
    static void Reflect(Engine::TypeBuilder<GamePanel>& type);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Engine::Ref<Engine::Button> settingsButton;
    Engine::Ref<Engine::Text> levelIndexText;
    Engine::Ref<Engine::SceneObject> editorButton;
    Engine::Ref<LevelProgressBar> levelProgressBar;
};

} // namespace Game::Scripts::UI
