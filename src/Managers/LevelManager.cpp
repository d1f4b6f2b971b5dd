/*
 * Keeps one level alive at a time and remembers progress between sessions. LoadLevel turns a
 * requested index into a template, swaps the level, reports the start and stores the index really
 * loaded. Two numbers are stored: the current index, which picks the template, and the displaying
 * index, which LoadNextLevel raises by one each time. They drift apart once levels repeat. Success
 * and failure are reported here and then passed on through the level's own events.
 */
#include "Managers/LevelManager.h"

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "Framework/Utilities/Extensions/ShuffleListExtensions.h"
#include "Managers/InputManager.h"
#include "Managers/Settings/GameSettings.h"
#include "Platform/Analytics/Analytics.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Content/Resources.h"
#include "Platform/Log/Log.h"
#include "Platform/Storage/Preferences.h"

namespace Velmora::Managers {

using Engine::Analytics;
using Engine::Preferences;
using Engine::ProgressionStatus;
using Game::Scripts::Play::Level;
using Game::Settings::GameSettings;

namespace {
constexpr const char* World = "World_01";

// Far beyond any authored game; a stored number outside 0..this was not written by this game.
constexpr int MaxStoredIndex = 1'000'000;

std::string TemplatePath(int levelIdx) {
    return "Levels/Level" + std::to_string(levelIdx);
}

// The preferences file comes from outside: a value no run of the game stores is reported and read as 0.
int ReadStoredIndex(std::string_view key) {
    const int stored = Preferences::Shared().GetInt(key, 0);
    if (stored >= 0 && stored <= MaxStoredIndex) return stored;
    Engine::Log::Warning("The stored {} is {}, which no run of the game writes; starting from 0 instead", key,
                         stored);
    return 0;
}
} // namespace

void LevelManager::OnFirstFrame() {
    _displayingLevelIdx = ReadStoredIndex(DisplayingLevelKey);
    LoadLevel(ReadStoredIndex(CurrentLevelIndexKey));
}

int LevelManager::ChooseLevel(int levelIdx) const {
    Engine::Ref<GameSettings> settings = GameSettings::Current();
    // Without settings the total is 0, so an index of 0 or more falls through to the empty
    // candidate list and the current index is kept.
    const int total = settings ? settings->totalLevelCount : 0;
    if (levelIdx < total) return levelIdx;
    // Past the last authored level: any level but the first and the one just played.
    std::vector<int> candidates(static_cast<size_t>(std::max(total, 0)));
    std::iota(candidates.begin(), candidates.end(), 0);
    try {
        // With 5 levels and level 4 just played, a request for 5 picks among 1, 2 and 3. With 2
        // levels and level 1 just played nothing is left to pick, and the catch below replays
        // level 1.
        return Utilities::Extensions::ShuffleListExtensions::RandomElement(
            candidates, std::vector<int>{0, _currentLevelIdx});
    } catch (const std::out_of_range&) {
        return _currentLevelIdx;
    }
}

// A missing template gives an empty result without a log, as LoadLevel words that error itself. A
// non-empty result has a Level on its root, which Instantiate relies on to fill `_currentLevel`.
Engine::Ref<Engine::SceneObject> LevelManager::FindTemplate(int levelIdx) {
    if (!Engine::Resources::Exists(TemplatePath(levelIdx))) return {};
    Engine::Ref<Engine::SceneObject> found =
        Engine::Resources::Load<Engine::SceneObject>(TemplatePath(levelIdx));
    if (found && !found->GetComponent<Level>()) {
        Engine::Log::Error("{} is not a level template: its root has no Level", TemplatePath(levelIdx));
        return {};
    }
    return found;
}

void LevelManager::LoadLevel(int levelIdx) {
    int chosen = ChooseLevel(levelIdx);
    Engine::Ref<Engine::SceneObject> levelTemplate = FindTemplate(chosen);
    // Level 0 is the fallback, so when it is itself the missing one there is no second try.
    if (!levelTemplate && chosen != 0) {
        Engine::Log::Error("Level template {} is missing; loading level 0 instead", TemplatePath(chosen));
        chosen = 0;
        levelTemplate = FindTemplate(0);
    }
    if (!levelTemplate) {
        Engine::Log::Error("Level template {} is missing; the current level stays", TemplatePath(chosen));
        return;
    }

    Instantiate(*levelTemplate, chosen);
    // Reported and stored only after the swap, and with `chosen`, so a failed load leaves no trace
    // and a fallback or random pick is recorded as what is played.
    Analytics::Progression(ProgressionStatus::Start, World, std::to_string(chosen), "");
    Preferences& preferences = Preferences::Shared();
    preferences.SetInt(CurrentLevelIndexKey, chosen);
    preferences.Save();
}

void LevelManager::Instantiate(const Engine::SceneObject& levelTemplate, int levelIdx) {
    if (_currentLevel)
        Engine::DestroyImmediate(Engine::Ref<Engine::SceneObject>(&_currentLevel->sceneObject()));
    // Cleared before the new level exists, so that its first touch is taken afresh.
    InputManager::Instance().didFirstTouch = false;
    Engine::Ref<Engine::SceneObject> instance = Engine::Instantiate(levelTemplate);
    _currentLevel = instance->GetComponent<Level>();
    _currentLevelIdx = levelIdx;
}

// Bypasses LoadLevel: the same template comes back even when its turn was a random pick, no start
// is reported and nothing is stored.
void LevelManager::ReloadCurrentLevel() {
    if (Engine::Ref<Engine::SceneObject> levelTemplate = FindTemplate(_currentLevelIdx))
        Instantiate(*levelTemplate, _currentLevelIdx);
}

void LevelManager::LoadNextLevel() {
    Preferences& preferences = Preferences::Shared();
    const int displaying = ReadStoredIndex(DisplayingLevelKey);
    _displayingLevelIdx = displaying + 1;
    preferences.SetInt(DisplayingLevelKey, displaying + 1);
    const int current = ReadStoredIndex(CurrentLevelIndexKey);
    preferences.SetInt(CurrentLevelIndexKey, current + 1);
    // LoadLevel stores an index only when it finds a template, so the step forward is saved first.
    // When it does load, it overwrites the current index: with 5 levels, going on from 4 stores 5,
    // then perhaps 2, while the displaying index stays at its raised value.
    preferences.Save();
    LoadLevel(current + 1);
}

void LevelManager::SuccessCurrentLevel() {
    // Needs a loaded level. The report goes out before the event, because a listener that loads
    // another level changes `_currentLevelIdx`.
    Analytics::Progression(ProgressionStatus::Complete, World, std::to_string(_currentLevelIdx), "");
    _currentLevel->state = Level::State::Succeed;
    Game::Scripts::Play::RaiseLevelEvent(_currentLevel->levelEvents.onLevelSuccess, "onLevelSuccess",
                                         *_currentLevel);
}

void LevelManager::FailCurrentLevel() {
    Analytics::Progression(ProgressionStatus::Fail, World, std::to_string(_currentLevelIdx), "");
    // Set before the event, so listeners already find IsFinished() true.
    _currentLevel->state = Level::State::Failed;
    Game::Scripts::Play::RaiseLevelEvent(_currentLevel->levelEvents.onLevelFail, "onLevelFail",
                                         *_currentLevel);
}

} // namespace Velmora::Managers

using Velmora::Managers::LevelManager;

VELMORA_REGISTER(LevelManager) {
    type.Base<Engine::ScriptComponent>()
        .Method<&LevelManager::LoadLevel>("LoadLevel")
        .Method<&LevelManager::RestartCurrentLevel>("RestartCurrentLevel")
        .Method<&LevelManager::LoadNextLevel>("LoadNextLevel")
        .Method<&LevelManager::SuccessCurrentLevel>("SuccessCurrentLevel")
        .Method<&LevelManager::FailCurrentLevel>("FailCurrentLevel");
}
