#pragma once
// How many levels were authored. The count is written by the authoring tool (`velmora count-levels`, run by
// the build), never typed by hand.
#include <filesystem>

#include "Managers/Settings/BaseSettings.h"

namespace Game::Settings {

class GameSettings : public Velmora::Settings::BaseSettings<GameSettings> {
public:
    // Level Settings. Levels are counted automatically.
    int totalLevelCount = 0;
    // Only works on editor: the authoring tool's level picker starts here when 0 or more.
    int forceLevel = -1;
    bool forceSameLevel = false;

    // Authoring time: counts the level templates of `levelFolder` (files "Level*.json").
    void UpdateLevelCount(const std::filesystem::path& levelFolder);
    static int GetTotalLevelCount(const std::filesystem::path& levelFolder);
    // The folder that backs "Levels/Level<n>" in the resources.
    static std::filesystem::path LevelFolder();
};

} // namespace Game::Settings
