#pragma once
// What the failed-level panel reports: its try-again button.
namespace Game::Scripts::UI {

class LevelFailedPanel;

class ILevelFailedPanel {
public:
    virtual ~ILevelFailedPanel() = default;
    virtual void LevelFailedPanelTryAgainButtonTapped(LevelFailedPanel& levelFailedPanel) = 0;
};

} // namespace Game::Scripts::UI
