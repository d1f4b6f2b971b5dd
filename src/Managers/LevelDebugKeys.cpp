/*
 * Polls two keys each frame and passes a press on to LevelManager, in development builds only.
 */
#include "Managers/LevelDebugKeys.h"

#include "Managers/LevelManager.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Runtime/Application.h"

namespace Velmora::Managers {

void LevelDebugKeys::OnFrame() {
    if constexpr (!Engine::Application::IsDevelopmentBuild()) return;
    Engine::Ref<Game::Scripts::Play::Level> level = LevelManager::Instance().CurrentLevel();
    // With the level finished the keys do nothing, so a later press reports no second result to
    // analytics.
    if (!level || level->IsFinished()) return;
    if (Engine::Input::GetKeyDown(Engine::KeyCode::S)) LevelManager::Instance().SuccessCurrentLevel();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F)) LevelManager::Instance().FailCurrentLevel();
}

VELMORA_REGISTER(LevelDebugKeys) {
    type.Base<Engine::ScriptComponent>();
}

} // namespace Velmora::Managers
