#pragma once
// What the game panel reports: its settings and level-picker buttons.
namespace Game::Scripts::UI {

class GamePanel;

class IGamePanel {
public:
    virtual ~IGamePanel() = default;
    virtual void GamePanelSettingsButtonTapped(GamePanel& gamePanel) = 0;
    virtual void GamePanelEditorButtonTapped(GamePanel& gamePanel) = 0;
};

} // namespace Game::Scripts::UI
