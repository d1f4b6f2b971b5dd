#pragma once
// Loads scenes by build index in the background and reports to a callback: one progress report in the frame
// the load starts (the frame after the request), one per frame while it runs, and a final report carrying the
// scene that the scene-loaded notification recorded. Survives scene loads, so its load outlives the scene
// that asked for it.
//
// One load at a time: a request made while a load runs (from the request until the frame after completion)
// is refused with a warning, since two loads would share the progress fields and the first completion would
// unsubscribe from the second operation. A report with no callback left (every target unsubscribed) does
// nothing.
#include <memory>
#include <optional>

#include "Framework/Singletons/Singleton.h"
#include "Managers/LoadAsyncEvent.h"
#include "Platform/Content/SceneManager.h"

namespace Velmora::Managers {

class LoadAsyncManager : public Utilities::Singleton<LoadAsyncManager> {
public:
    // Starts the load routine and returns at once; false when a load is already running.
    bool LoadSceneAsync(int sceneIndex, LoadAsyncEvent loadAsyncEvent);
    // Adds a target to the running load's callback; dropped when the next load begins.
    uint64_t AddOnLoadAsyncEvent(LoadAsyncEvent::Target target);
    bool RemoveOnLoadAsyncEvent(uint64_t id);
    bool IsLoading() const;

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(const Engine::SceneHandle& scene, Engine::LoadSceneMode mode);
    void OnAsyncOperation(Engine::AsyncOperation& op);
    Engine::FrameRoutine LoadScene(int sceneIndex, LoadAsyncEvent loadAsyncEvent);
    void UnsubscribeCompletion();

    bool _isDone = false;
    std::optional<Engine::SceneHandle> _scene;
    LoadAsyncEvent _onLoadAsyncEvent;
    std::shared_ptr<Engine::AsyncOperation> _async;

    int _sceneLoadedSubscription = 0;
    int _completedSubscription = 0;
    Engine::RoutineHandle _routine;
};

} // namespace Velmora::Managers
