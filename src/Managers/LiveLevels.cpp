#include "Managers/LiveLevels.h"

#ifdef VELMORA_CONTENT_RELOAD
#include <memory>
#include <string>

#include "Managers/LevelManager.h"
#include "Platform/Authoring/ContentReloader.h"
#include "Platform/Content/SceneManager.h"
#endif

namespace Velmora::Managers {

#ifdef VELMORA_CONTENT_RELOAD
void LiveLevels::Follow() {
    Engine::ContentReloader* reloader = Engine::ContentReloader::Current();
    if (!reloader) return;
    // Set when the active scene was reloaded, until the new one is in: its level went with the old scene.
    auto sceneReloading = std::make_shared<bool>(false);
    reloader->AddReloaded([sceneReloading](const Engine::ContentReload& reload) {
        if (reload.kind == Engine::ReloadKind::Scene) *sceneReloading = true;
        const Engine::Ref<LevelManager> levels = Engine::FindComponent<LevelManager>();
        if (!levels) return;
        // A generated change (a level's shape file) may have rebuilt what the current level is made of.
        if (reload.kind == Engine::ReloadKind::Generated ||
            (reload.kind == Engine::ReloadKind::Template &&
             reload.resourcePath == "Levels/Level" + std::to_string(levels->CurrentLevelIdx())))
            levels->ReloadCurrentLevel();
    });
    Engine::SceneManager::Current().AddSceneLoaded(
        [sceneReloading](const Engine::SceneHandle&, Engine::LoadSceneMode) {
            if (!*sceneReloading) return;
            *sceneReloading = false;
            if (const Engine::Ref<LevelManager> levels = Engine::FindComponent<LevelManager>();
                levels && !levels->CurrentLevel())
                levels->ReloadCurrentLevel();
        });
}
#else
void LiveLevels::Follow() {}
#endif

} // namespace Velmora::Managers
