/*
 * Runs one scene load at a time as a frame routine. LoadSceneAsync starts LoadScene, which waits a
 * frame, starts the engine's operation and reports progress each frame until _isDone is set. Two
 * engine callbacks feed it: OnSceneLoaded records the scene, and OnAsyncOperation sends the final
 * report with that scene, or with none if it was not recorded by then.
 */
#include "Managers/LoadAsyncManager.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

namespace Velmora::Managers {

void LoadAsyncManager::OnFirstFrame() {
    _sceneLoadedSubscription = Engine::SceneManager::Current().AddSceneLoaded(
        [this](const Engine::SceneHandle& scene, Engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void LoadAsyncManager::OnDestroy() {
    // The engine outlives this manager; nothing it holds may call back into a destroyed one.
    if (_sceneLoadedSubscription) Engine::SceneManager::Current().RemoveSceneLoaded(_sceneLoadedSubscription);
    _sceneLoadedSubscription = 0;
    UnsubscribeCompletion();
}

bool LoadAsyncManager::IsLoading() const {
    return Engine::World::Current().Routines().IsRunning(_routine);
}

bool LoadAsyncManager::LoadSceneAsync(int sceneIndex, LoadAsyncEvent loadAsyncEvent) {
    if (IsLoading()) {
        Engine::Log::Warning("LoadAsyncManager: a scene load is running; the load of scene {} is refused",
                             sceneIndex);
        return false;
    }
    _routine = StartRoutine(LoadScene(sceneIndex, std::move(loadAsyncEvent)));
    return true;
}

uint64_t LoadAsyncManager::AddOnLoadAsyncEvent(LoadAsyncEvent::Target target) {
    return _onLoadAsyncEvent.Add(std::move(target));
}

bool LoadAsyncManager::RemoveOnLoadAsyncEvent(uint64_t id) {
    return _onLoadAsyncEvent.Remove(id);
}

void LoadAsyncManager::OnSceneLoaded(const Engine::SceneHandle& scene, Engine::LoadSceneMode) {
    _scene = scene;
}

void LoadAsyncManager::OnAsyncOperation(Engine::AsyncOperation& op) {
    // The loop in LoadScene ends on this without another report, so the done report is the last
    // one.
    _isDone = true;
    if (!_onLoadAsyncEvent.Empty()) _onLoadAsyncEvent.Invoke(op.Progress(), op.IsDone(), _scene);
    UnsubscribeCompletion();
}

// The event is taken by value so that it lives in the routine across the first wait.
Engine::FrameRoutine LoadAsyncManager::LoadScene(int sceneIndex, LoadAsyncEvent loadAsyncEvent) {
    co_await Engine::NextFrame{};

    // A true left from the last load would skip the loop below, and an old scene could be reported
    // as this load's.
    _isDone = false;
    _scene.reset();
    _onLoadAsyncEvent = std::move(loadAsyncEvent);
    _async = Engine::SceneManager::Current().LoadSceneAsync(sceneIndex);
    _async->activateWhenLoaded = true;
    _completedSubscription =
        _async->AddCompleted([this](Engine::AsyncOperation& op) { OnAsyncOperation(op); });

    while (!_isDone) {
        _onLoadAsyncEvent.Invoke(_async->Progress(), false, std::nullopt);
        co_await Engine::NextFrame{};
    }
}

void LoadAsyncManager::UnsubscribeCompletion() {
    if (_async && _completedSubscription) _async->RemoveCompleted(_completedSubscription);
    // Zero stands for no subscription, so the call from OnDestroy after a finished load removes
    // nothing twice.
    _completedSubscription = 0;
}

VELMORA_REGISTER(LoadAsyncManager) {
    type.Base<Engine::ScriptComponent>();
}

} // namespace Velmora::Managers
