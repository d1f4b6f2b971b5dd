/*
 * Runs scene loads from a queue that is worked through one entry at a time. Requests are appended
 * to the queue, and Advance takes the front one through Read, which touches only the build list
 * and the file, and then Activate, which replaces the world's active scene. Because every check
 * sits in Read, a refused load leaves the running scene as it was. Subscribers are called from
 * copies of their lists, through a wrapper that catches what they throw.
 */
#include "Platform/Content/SceneManager.h"

#include <algorithm>

#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

namespace Engine {
namespace {

// Notifications are calls into game code: one that throws is reported and the others still run.
template <typename F> void Notify(const char* what, int buildIndex, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Exception("{} (in a {} notification of scene {})", error.what(), what, buildIndex);
    } catch (...) {
        Log::Exception("unknown exception (in a {} notification of scene {})", what, buildIndex);
    }
}

} // namespace

// Ids count up from 1 and are not reused. Finish goes through the list once, so a callback added
// after that is not called.
int AsyncOperation::AddCompleted(std::function<void(AsyncOperation&)> callback) {
    _completed.emplace_back(_nextSubscription, std::move(callback));
    return _nextSubscription++;
}

void AsyncOperation::RemoveCompleted(int subscription) {
    std::erase_if(_completed, [&](const auto& entry) { return entry.first == subscription; });
}

SceneManager::SceneManager(World& world) : _world(world) {}
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() {
    return World::Current().Scenes();
}

// The build list is read on the first call and kept, so a problem with it is logged then and not
// on each query.
int SceneManager::SceneCountInBuildSettings() {
    if (!_build) {
        std::string problem;
        _build = BuildList::Load(&problem);
        if (!problem.empty()) Log::Error("{}", problem);
    }
    return static_cast<int>(_build->scenes.size());
}

std::optional<LoadedContent> SceneManager::Read(int buildIndex, std::string* error) {
    // The count call also fills _build, which the lines below dereference. With 3 scenes the valid
    // indices are 0 to 2.
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        if (error)
            *error = "scene " + std::to_string(buildIndex) + " is not in the build list (" +
                     std::to_string(SceneCountInBuildSettings()) + " scenes)";
        return std::nullopt;
    }
    const std::string& scene = _build->scenes[static_cast<size_t>(buildIndex)];
    LoadedContent content = ContentLoader::LoadFile(BuildList::FileFor(scene));
    // A readable file of another kind is turned into a content error, so that it leaves through
    // the same failure path as an unreadable one.
    if (content.Ok() && content.kind != ContentKind::Scene)
        content.errors.push_back(BuildList::FileFor(scene).string() + ": not a scene file");
    if (!content.Ok()) {
        if (error) {
            *error = "cannot load scene " + std::to_string(buildIndex) + ":";
            for (const std::string& problem : content.errors)
                *error += "\n  " + problem;
        }
        return std::nullopt;
    }
    if (content.sceneName.empty()) content.sceneName = BuildList::NameOf(scene);
    return content;
}

bool SceneManager::Activate(int buildIndex, LoadedContent content, std::string* error) {
    (void)error;
    Scene& scene = _world.ReplaceActiveScene(content.sceneName, buildIndex);
    for (auto& root : content.roots)
        _world.Adopt(std::move(root), scene);
    // Ids start at 1, which leaves 0 to mean that no scene has been loaded.
    _active = {_nextLoadId++, content.sceneName, buildIndex};
    // Subscribers get this copy, so a callback that starts another load cannot change the handle
    // the remaining ones receive.
    SceneHandle loaded = _active;
    // Copy the list: a subscriber may unsubscribe from inside its callback.
    auto subscribers = _sceneLoaded;
    for (auto& subscriber : subscribers)
        Notify("scene-loaded", buildIndex, [&] { subscriber.second(loaded, LoadSceneMode::Single); });
    _world.NotifySceneChanged();
    return true;
}

bool SceneManager::LoadNow(int buildIndex, std::string* error) {
    std::optional<LoadedContent> content = Read(buildIndex, error);
    if (!content) return false;
    return Activate(buildIndex, std::move(*content), error);
}

void SceneManager::LoadScene(int buildIndex) {
    _pending.push_back({buildIndex, nullptr, 0, std::nullopt});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<AsyncOperation>();
    _pending.push_back({buildIndex, operation, 0, std::nullopt});
    return operation;
}

int SceneManager::AddSceneLoaded(std::function<void(const SceneHandle&, LoadSceneMode)> callback) {
    _sceneLoaded.emplace_back(_nextSubscription, std::move(callback));
    return _nextSubscription++;
}

void SceneManager::RemoveSceneLoaded(int subscription) {
    std::erase_if(_sceneLoaded, [&](const auto& entry) { return entry.first == subscription; });
}

// Done is set before the callbacks run, so they see a finished operation. The list is copied
// because a callback may add or remove subscriptions.
void SceneManager::Finish(Pending& pending) {
    if (!pending.operation) return;
    AsyncOperation& operation = *pending.operation;
    operation._done = true;
    auto callbacks = operation._completed;
    for (auto& subscriber : callbacks)
        Notify("load-completed", pending.buildIndex, [&] { subscriber.second(operation); });
}

bool SceneManager::Advance() {
    // One load at a time, in the order asked. An asynchronous load reads its file in one frame (progress
    // 0.9, loaded) and activates in the next (1); held back from activating, it waits at 0.9 until allowed.
    if (_pending.empty()) return false;
    // This reference must stay valid while notifications queue more loads, which appending to a
    // deque guarantees.
    Pending& pending = _pending.front();
    std::string error;
    bool finished = false;
    if (!pending.operation) {
        if (!LoadNow(pending.buildIndex, &error)) Log::Error("{}", error);
        finished = true;
    } else if (pending.stage == 0) {
        pending.content = Read(pending.buildIndex, &error);
        if (!pending.content) {
            Log::Error("{}", error);
            // A failed read ends the operation with progress still 0, so callers must look at
            // Error() and not wait for progress 1.
            pending.operation->_error = error;
            finished = true;
        } else {
            pending.operation->_progress = 0.9f;
            pending.stage = 1;
        }
    } else if (pending.stage == 1 && !pending.operation->activateWhenLoaded) {
        // Held: a frame that would show nothing new, until the operation lets the scene in.
    } else {
        // Scene-loaded subscribers run inside this call, when the operation still reports 0.9 and
        // not done.
        Activate(pending.buildIndex, std::move(*pending.content), &error);
        pending.operation->_progress = 1;
        finished = true;
    }
    if (finished) {
        // Taken off the queue before Finish, so completion callbacks find the queue without it.
        // The moved entry keeps the operation alive even if the caller has dropped its pointer.
        Pending done = std::move(pending);
        _pending.pop_front();
        Finish(done);
    }
    return finished;
}

} // namespace Engine
