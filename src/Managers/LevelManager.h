#pragma once
// Which level is played: loads level templates by index ("Levels/Level" + index), keeps the progress in the
// preferences store, reports progression to analytics and marks the current level won or lost.
#include <string_view>

#include "Framework/Singletons/Singleton.h"
#include "Managers/Level.h"

namespace Velmora::Managers {

class LevelManager : public Utilities::Singleton<LevelManager> {
public:
    static constexpr std::string_view CurrentLevelIndexKey = "CurrentLevelIndex";
    static constexpr std::string_view DisplayingLevelKey = "DisplayingLevel";

    // Replaces the current level with level `levelIdx`, or a random one past the last authored level. The new
    // template is found before the current level goes: a missing one is logged and level 0 loads instead (and
    // if that is missing too, the current level stays).
    void LoadLevel(int levelIdx);
    void RestartCurrentLevel() { LoadLevel(_currentLevelIdx); }
    // Instantiates the current level again from its template as it is now (content edited while the game
    // runs): the same index, no progress written and no progression event; the first touch is re-armed.
    void ReloadCurrentLevel();
    void LoadNextLevel();
    void SuccessCurrentLevel();
    void FailCurrentLevel();

    Engine::Ref<Game::Scripts::Play::Level> CurrentLevel() const { return _currentLevel; }
    int CurrentLevelIdx() const { return _currentLevelIdx; }
    int DisplayingLevelIdx() const { return _displayingLevelIdx; }

    void OnFirstFrame() override;

private:
    int ChooseLevel(int levelIdx) const;
    static Engine::Ref<Engine::SceneObject> FindTemplate(int levelIdx);
    void Instantiate(const Engine::SceneObject& levelTemplate, int levelIdx);

    Engine::Ref<Game::Scripts::Play::Level> _currentLevel;
    int _currentLevelIdx = 0;
    int _displayingLevelIdx = 0;
};

} // namespace Velmora::Managers
