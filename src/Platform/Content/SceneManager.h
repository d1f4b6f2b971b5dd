#pragma once
// Loads scenes of the build list in single mode: every object not kept across loads is destroyed, the new
// scene is instantiated, then the scene-loaded notification goes out (before the new objects' first frame).
// A load asked for during a frame happens in step 7 of that frame; an asynchronous one spreads its work over
// frames and reports progress from 0 to 1.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Content/BuildList.h"
#include "Platform/Content/ContentLoader.h"

namespace Engine {

class World;
class Scene;

enum class LoadSceneMode { Single = 0 };

// A loaded scene as notifications report it; stays valid to hold after the scene is gone.
struct SceneHandle {
    uint64_t loadId = 0;
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return loadId != 0; }
};

class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // When false, the load stops at 0.9 until it is set again.
    bool activateWhenLoaded = true;
    // Called once, in the frame the scene was activated, after the scene-loaded notification.
    int AddCompleted(std::function<void(AsyncOperation&)> callback);
    void RemoveCompleted(int subscription);
    // Failed loads end done, with the reason here and the previous scene left in place.
    const std::string& Error() const { return _error; }

private:
    friend class SceneManager;
    float _progress = 0;
    bool _done = false;
    std::string _error;
    int _nextSubscription = 1;
    std::vector<std::pair<int, std::function<void(AsyncOperation&)>>> _completed;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // The active scene's handle.
    SceneHandle ActiveScene() const { return _active; }
    int SceneCountInBuildSettings();

    // Immediate single-mode load (start-up, tests): done when it returns. False with `error` on failure, and
    // nothing changes then.
    bool LoadNow(int buildIndex, std::string* error = nullptr);
    // Queued: happens in step 7 of the current frame.
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    int AddSceneLoaded(std::function<void(const SceneHandle&, LoadSceneMode)> callback);
    void RemoveSceneLoaded(int subscription);

    // Step 7 of the frame; true when a load ended in it (its scene in, or refused).
    bool Advance();

    // The static face game code uses (the current world's manager).
    static SceneManager& Current();

private:
    struct Pending {
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation; // null for a queued immediate load
        int stage = 0;
        std::optional<LoadedContent> content;
    };
    bool Activate(int buildIndex, LoadedContent content, std::string* error);
    std::optional<LoadedContent> Read(int buildIndex, std::string* error);
    void Finish(Pending& pending);

    World& _world;
    std::optional<BuildList> _build;
    SceneHandle _active;
    uint64_t _nextLoadId = 1;
    // A deque, so that a load asked for from inside a notification never moves the one being finished.
    std::deque<Pending> _pending;
    int _nextSubscription = 1;
    std::vector<std::pair<int, std::function<void(const SceneHandle&, LoadSceneMode)>>> _sceneLoaded;
};

} // namespace Engine
