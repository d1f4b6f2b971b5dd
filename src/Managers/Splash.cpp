#include "Managers/Splash.h"

#include "Managers/LoadAsyncManager.h"
#include "Platform/Content/Reflection.h"

namespace Game::Scripts::UI {

void Splash::OnFirstFrame() {
    // The callback holds nothing of the splash scene, which is gone before the load ends.
    Velmora::Managers::LoadAsyncManager::Instance().LoadSceneAsync(
        sceneToLoad,
        Velmora::Managers::LoadAsyncEvent([](float, bool, const std::optional<Engine::SceneHandle>&) {}));
}

VELMORA_REGISTER(Splash) {
    type.Base<Engine::ScriptComponent>().Field("sceneToLoad", &Splash::sceneToLoad);
}

} // namespace Game::Scripts::UI
