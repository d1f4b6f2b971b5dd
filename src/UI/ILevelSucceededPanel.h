#pragma once
// What the won-level panel reports: its next button.
namespace Game::Scripts::UI {

class LevelSucceededPanel;

class ILevelSucceededPanel {
public:
    virtual ~ILevelSucceededPanel() = default;
    virtual void LevelSucceededPanelNextButtonTapped(LevelSucceededPanel& levelSucceededPanel) = 0;
};

} // namespace Game::Scripts::UI
