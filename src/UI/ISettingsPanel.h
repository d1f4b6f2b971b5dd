#pragma once
// What the settings panel reports: its close button (the switches are handled inside the panel).
namespace Game::Scripts::UI {

class SettingsPanel;

class ISettingsPanel {
public:
    virtual ~ISettingsPanel() = default;
    virtual void SettingsPanelCloseButtonTapped(SettingsPanel& settingsPanel) = 0;
};

} // namespace Game::Scripts::UI
