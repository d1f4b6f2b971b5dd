/*
 * Fills a drop-down with one entry per level and passes button taps on to the listener. The panel
 * loads nothing itself: it reports the selected position, and the listener acts on it.
 */
#include "UI/EditorPanel.h"

#include <string>
#include <vector>

#include "Managers/Settings/GameSettings.h"
#include "Platform/Content/Reflection.h"
#include "UI/LevelNumber.h"

namespace Game::Scripts::UI {

void EditorPanel::OnFirstFrame() {
    Panel::OnFirstFrame();
    // A missing settings asset is already logged by the resources; the picker then offers no level.
    const Engine::Ref<Settings::GameSettings> settings = Settings::GameSettings::Current();
    const int levelCount = settings ? settings->totalLevelCount : 0;
    std::vector<std::string> options;
    // Entries are added in level order because the load button reports the entry's position as the
    // level index; sorting or inserting an entry would load the wrong level.
    for (int i = 0; i < levelCount; ++i)
        options.push_back("Level #" + LevelNumber(i));
    // Clearing first removes entries the drop-down already had, which would shift those positions.
    levelsDropdown->ClearOptions();
    levelsDropdown->AddOptions(options);
}

void EditorPanel::LoadLevelButtonTapped() {
    listener->EditorPanelLoadLevelButtonTapped(*this, levelsDropdown->value);
}

void EditorPanel::CloseButtonTapped() {
    listener->EditorPanelCloseButtonTapped(*this);
}

void EditorPanel::Reflect(Engine::TypeBuilder<EditorPanel>& type) {
    type.Base<Panel>()
        .Field("levelsDropdown", &EditorPanel::levelsDropdown)
        .Method<&EditorPanel::LoadLevelButtonTapped>("LoadLevelButtonTapped")
        .Method<&EditorPanel::CloseButtonTapped>("CloseButtonTapped");
}

VELMORA_REGISTER(EditorPanel) {
    EditorPanel::Reflect(type);
}

} // namespace Game::Scripts::UI
