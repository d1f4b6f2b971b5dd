/*
 * Switches panels in answer to level events and button taps. A level event first closes the
 * settings if they are open, then hides every panel and shows the ones for the new state; taps on
 * the try-again, next and load buttons only call the level manager and leave the panels to those
 * events. Opening the settings pauses the game, so each way out of them has to resume it and bring
 * the settings button back.
 */
#include "UI/MenuManager.h"

#include "Framework/Singletons/GameManager.h"
#include "Managers/LevelManager.h"
#include "Platform/Content/Reflection.h"

namespace Velmora::Managers {

using Game::Scripts::Play::Level;

// Each assignment converts this object to the interface its panel expects. A tap that arrives
// earlier finds no listener and raises a null-reference error.
void MenuManager::OnFirstFrame() {
    gamePanel->listener = this;
    settingsPanel->listener = this;
    levelFailedPanel->listener = this;
    levelSucceededPanel->listener = this;
    tutorialPanel->listener = this;
    editorPanel->listener = this;
}

void MenuManager::OnLevelLoad() {
    // Must come before HideAllPanels(): that call deactivates the settings panel, after which the
    // check would find it closed and the game would stay paused.
    CloseSettingsIfOpen();
    HideAllPanels();
    gamePanel->UpdateLevelIndex(LevelManager::Instance().DisplayingLevelIdx());
    gamePanel->UpdateProgressBar(LoadedLevelProgress);
    gamePanel->Display();
    tutorialPanel->Display();
}

void MenuManager::OnLevelStart() {
    tutorialPanel->Hide();
}

void MenuManager::OnLevelSuccess() {
    CloseSettingsIfOpen();
    HideAllPanels();
    levelSucceededPanel->Display();
}

void MenuManager::OnLevelFail() {
    CloseSettingsIfOpen();
    HideAllPanels();
    levelFailedPanel->Display();
}

void MenuManager::OnPlayerTakeDamage() {}

void MenuManager::GamePanelSettingsButtonTapped(Game::Scripts::UI::GamePanel& panel) {
    GameManager::Instance().PauseGame();
    panel.DisplaySettingsButton(false);
    // Hidden whatever the level's state; the close handler decides whether the hint comes back.
    tutorialPanel->Hide();
    settingsPanel->Display();
}

void MenuManager::GamePanelEditorButtonTapped(Game::Scripts::UI::GamePanel&) {
    editorPanel->Display();
}

void MenuManager::SettingsPanelCloseButtonTapped(Game::Scripts::UI::SettingsPanel& panel) {
    GameManager::Instance().ResumeGame();
    panel.Hide();
    gamePanel->DisplaySettingsButton(true);
    const Level::State state = LevelManager::Instance().CurrentLevel()->state;
    // The hint returns only if play has not begun. Once the level has started, OnLevelStart() has
    // already hidden it, and closing the settings must not bring it back.
    if (state == Level::State::Loaded || state == Level::State::NotLoaded) tutorialPanel->Display();
}

void MenuManager::LevelFailedPanelTryAgainButtonTapped(Game::Scripts::UI::LevelFailedPanel&) {
    LevelManager::Instance().RestartCurrentLevel();
}

void MenuManager::LevelSucceededPanelNextButtonTapped(Game::Scripts::UI::LevelSucceededPanel&) {
    LevelManager::Instance().LoadNextLevel();
}

// The picker stays up here; it is hidden with the other panels when OnLevelLoad() runs.
void MenuManager::EditorPanelLoadLevelButtonTapped(Game::Scripts::UI::EditorPanel&, int levelIdx) {
    LevelManager::Instance().LoadLevel(levelIdx);
}

void MenuManager::EditorPanelCloseButtonTapped(Game::Scripts::UI::EditorPanel& panel) {
    panel.Hide();
}

void MenuManager::HideAllPanels() {
    gamePanel->Hide();
    settingsPanel->Hide();
    levelSucceededPanel->Hide();
    levelFailedPanel->Hide();
    tutorialPanel->Hide();
    editorPanel->Hide();
}

// Passes the value on unchecked, because the bar does its own clamping and NaN handling.
void MenuManager::UpdateLevelProgressBar(float percentage) {
    gamePanel->UpdateProgressBar(percentage);
}

// Leaves the settings panel itself active and the tutorial untouched: the callers hide all panels
// right afterwards and then display what they need.
void MenuManager::CloseSettingsIfOpen() {
    if (!settingsPanel->sceneObject().ActiveSelf()) return;
    GameManager::Instance().ResumeGame();
    gamePanel->DisplaySettingsButton(true);
}

void MenuManager::Reflect(Engine::TypeBuilder<MenuManager>& type) {
    type.Base<Engine::ScriptComponent>()
        .Field("gamePanel", &MenuManager::gamePanel)
        .Field("settingsPanel", &MenuManager::settingsPanel)
        .Field("levelFailedPanel", &MenuManager::levelFailedPanel)
        .Field("levelSucceededPanel", &MenuManager::levelSucceededPanel)
        .Field("tutorialPanel", &MenuManager::tutorialPanel)
        .Field("editorPanel", &MenuManager::editorPanel)
        .Method<&MenuManager::OnLevelLoad>("OnLevelLoad")
        .Method<&MenuManager::OnLevelStart>("OnLevelStart")
        .Method<&MenuManager::OnLevelSuccess>("OnLevelSuccess")
        .Method<&MenuManager::OnLevelFail>("OnLevelFail")
        .Method<&MenuManager::OnPlayerTakeDamage>("OnPlayerTakeDamage")
        // Private in code, offered to content: the level's progress event is wired to it.
        .Method<&MenuManager::UpdateLevelProgressBar>("UpdateLevelProgressBar");
}

VELMORA_REGISTER(MenuManager) {
    MenuManager::Reflect(type);
}

} // namespace Velmora::Managers
