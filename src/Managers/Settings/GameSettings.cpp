/*
 * Counts the level templates in a folder by file name and keeps the result in totalLevelCount,
 * which LevelManager::ChooseLevel uses as the end of the authored range.
 */
#include "Managers/Settings/GameSettings.h"

#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"

namespace Game::Settings {

std::filesystem::path GameSettings::LevelFolder() {
    return Engine::ContentPaths::ResourcesRoot() / "Levels";
}

int GameSettings::GetTotalLevelCount(const std::filesystem::path& levelFolder) {
    try {
        int count = 0;
        // Looks at this folder only, not at subfolders. Level0.json to Level2.json give 3, which
        // ChooseLevel reads as indexes 0 to 2, so the files need numbering from 0 without gaps.
        for (const auto& entry : std::filesystem::directory_iterator(levelFolder)) {
            const std::string name = entry.path().filename().string();
            // The name must begin with Level: Level12.json counts, MyLevel1.json and
            // Level1.json.bak do not.
            if (entry.is_regular_file() && name.rfind("Level", 0) == 0 && entry.path().extension() == ".json")
                ++count;
        }
        return count;
    } catch (const std::exception& error) {
        // A missing or unreadable folder ends here and counts as 0, even when some files were
        // already counted.
        Engine::Log::Exception("Counting the level templates in {} failed: {}", levelFolder.string(),
                               error.what());
        return 0;
    }
}

void GameSettings::UpdateLevelCount(const std::filesystem::path& levelFolder) {
    totalLevelCount = GetTotalLevelCount(levelFolder);
}

} // namespace Game::Settings

using Game::Settings::GameSettings;

VELMORA_REGISTER(GameSettings) {
    type.Base<Engine::DataAsset>()
        .Field("totalLevelCount", &GameSettings::totalLevelCount)
        .Field("forceLevel", &GameSettings::forceLevel)
        .Field("forceSameLevel", &GameSettings::forceSameLevel)
        .AssetMenu("Velmora/Create GameSettings", "Game", 4);
}
