#pragma once
// Decides which panel shows at each point of a level's life (through its editor-wired reactions to the
// level's events) and turns the panels' taps into calls on the level manager and the game clock. It is every
// panel's listener from its first frame on.
#include "Framework/Singletons/Singleton.h"
#include "Platform/Objects/Ref.h"
#include "UI/EditorPanel.h"
#include "UI/GamePanel.h"
#include "UI/IEditorPanel.h"
#include "UI/IGamePanel.h"
#include "UI/ILevelFailedPanel.h"
#include "UI/ILevelSucceededPanel.h"
#include "UI/ISettingsPanel.h"
#include "UI/ITutorialPanel.h"
#include "UI/LevelFailedPanel.h"
#include "UI/LevelSucceededPanel.h"
#include "UI/SettingsPanel.h"
#include "UI/TutorialPanel.h"

namespace Engine {
template <typename T> class TypeBuilder;
}

namespace Velmora::Managers {

class MenuManager : public Utilities::Singleton<MenuManager>,
                    public Game::Scripts::UI::IGamePanel,
                    public Game::Scripts::UI::ISettingsPanel,
                    public Game::Scripts::UI::ILevelFailedPanel,
                    public Game::Scripts::UI::ILevelSucceededPanel,
                    public Game::Scripts::UI::ITutorialPanel,
                    public Game::Scripts::UI::IEditorPanel {
public:
    // What the bar shows when a level loads (the bar raises it to its minimum).
    static constexpr float LoadedLevelProgress = 0.05f;

    Engine::Ref<Game::Scripts::UI::GamePanel> GamePanel() const { return gamePanel; }
    Engine::Ref<Game::Scripts::UI::SettingsPanel> SettingsPanel() const { return settingsPanel; }
    Engine::Ref<Game::Scripts::UI::LevelFailedPanel> LevelFailedPanel() const { return levelFailedPanel; }
    Engine::Ref<Game::Scripts::UI::LevelSucceededPanel> LevelSucceededPanel() const {
        return levelSucceededPanel;
    }
    Engine::Ref<Game::Scripts::UI::TutorialPanel> TutorialPanel() const { return tutorialPanel; }
    Engine::Ref<Game::Scripts::UI::EditorPanel> EditorPanel() const { return editorPanel; }

    // Reactions to the current level's events.
    void OnLevelLoad();
    void OnLevelStart();
    void OnLevelSuccess();
    void OnLevelFail();
    void OnPlayerTakeDamage();

    void GamePanelSettingsButtonTapped(Game::Scripts::UI::GamePanel& panel) override;
    void GamePanelEditorButtonTapped(Game::Scripts::UI::GamePanel& panel) override;
    void SettingsPanelCloseButtonTapped(Game::Scripts::UI::SettingsPanel& panel) override;
    void LevelFailedPanelTryAgainButtonTapped(Game::Scripts::UI::LevelFailedPanel& panel) override;
    void LevelSucceededPanelNextButtonTapped(Game::Scripts::UI::LevelSucceededPanel& panel) override;
    void EditorPanelLoadLevelButtonTapped(Game::Scripts::UI::EditorPanel& panel, int levelIdx) override;
    void EditorPanelCloseButtonTapped(Game::Scripts::UI::EditorPanel& panel) override;

    // Registers the authored fields, private ones included.
    static void Reflect(Engine::TypeBuilder<MenuManager>& type);

protected:
    void OnFirstFrame() override;

private:
    void HideAllPanels();
    void UpdateLevelProgressBar(float percentage);
    // Closing the settings the way its close button does, for a flow event that takes the screen while they
    // are open (the level picker's load): the clock would otherwise stay stopped with no way back.
    void CloseSettingsIfOpen();

    Engine::Ref<Game::Scripts::UI::GamePanel> gamePanel;
    Engine::Ref<Game::Scripts::UI::SettingsPanel> settingsPanel;
    Engine::Ref<Game::Scripts::UI::LevelFailedPanel> levelFailedPanel;
    Engine::Ref<Game::Scripts::UI::LevelSucceededPanel> levelSucceededPanel;
    Engine::Ref<Game::Scripts::UI::TutorialPanel> tutorialPanel;
    Engine::Ref<Game::Scripts::UI::EditorPanel> editorPanel;
};

} // namespace Velmora::Managers
