/*
 * Shows the level number and progress during play and forwards its button taps to the listener.
 * Values are pushed in through the Update methods, which hand them to the label and the progress
 * bar; the panel keeps no copy of them. Analytics is initialised when the panel is created, and
 * the editor button is settled on the first frame.
 */
#include "UI/GamePanel.h"

#include "Managers/FeedbackManager.h"
#include "Platform/Analytics/Analytics.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/Application.h"
#include "UI/LevelNumber.h"

namespace Game::Scripts::UI {

void GamePanel::OnCreate() {
    Panel::OnCreate();
    Engine::Analytics::Initialize();
}

void GamePanel::OnFirstFrame() {
    Panel::OnFirstFrame();
    // Shown in development builds and hidden in others, whatever state the content gave it.
    editorButton->SetActive(Engine::Application::IsDevelopmentBuild());
}

void GamePanel::UpdateLevelIndex(int levelIndex) {
    // The label gets the index as converted by LevelNumber, while the bar below takes it raw.
    levelIndexText->SetText("LEVEL " + LevelNumber(levelIndex));
    levelProgressBar->UpdateLevelIndex(levelIndex);
}

void GamePanel::UpdateProgressBar(float newProgress) {
    levelProgressBar->UpdateProgressBar(newProgress);
}

void GamePanel::DisplaySettingsButton(bool display) {
    settingsButton->sceneObject().SetActive(display);
}

// The listener is told first, so the sound starts after its response has run.
void GamePanel::SettingsButtonTapped() {
    listener->GamePanelSettingsButtonTapped(*this);
    Velmora::Managers::FeedbackManager::Instance().PlaySound();
}

void GamePanel::EditorButtonTapped() {
    listener->GamePanelEditorButtonTapped(*this);
}

void GamePanel::Reflect(Engine::TypeBuilder<GamePanel>& type) {
    type.Base<Panel>()
        .Field("settingsButton", &GamePanel::settingsButton)
        .Field("levelIndexText", &GamePanel::levelIndexText)
        .Field("editorButton", &GamePanel::editorButton)
        .Field("levelProgressBar", &GamePanel::levelProgressBar)
        .Method<&GamePanel::UpdateLevelIndex>("UpdateLevelIndex")
        .Method<&GamePanel::UpdateProgressBar>("UpdateProgressBar")
        .Method<&GamePanel::DisplaySettingsButton>("DisplaySettingsButton")
        .Method<&GamePanel::SettingsButtonTapped>("SettingsButtonTapped")
        .Method<&GamePanel::EditorButtonTapped>("EditorButtonTapped");
}

VELMORA_REGISTER(GamePanel) {
    GamePanel::Reflect(type);
}

} // namespace Game::Scripts::UI
