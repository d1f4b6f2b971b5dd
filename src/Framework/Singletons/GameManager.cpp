#include "Framework/Singletons/GameManager.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/Time.h"

namespace Velmora::Managers {

void GameManager::OnFirstFrame() {
    Engine::Application::SetTargetFrameRate(60);
    // A pause asked for before this first frame (the manager created by that very call) must not become the
    // scale that resuming restores, or the clock would never run again.
    if (Engine::Time::TimeScale() != 0) _defaultTimeScale = Engine::Time::TimeScale();
}

void GameManager::PauseGame() {
    Engine::Time::SetTimeScale(0);
}

void GameManager::ResumeGame() {
    Engine::Time::SetTimeScale(_defaultTimeScale);
}

bool GameManager::IsPaused() const {
    return Engine::Time::TimeScale() == 0;
}

VELMORA_REGISTER(GameManager) {
    type.Base<Engine::ScriptComponent>()
        .Method<&GameManager::PauseGame>("PauseGame")
        .Method<&GameManager::ResumeGame>("ResumeGame");
}

} // namespace Velmora::Managers
