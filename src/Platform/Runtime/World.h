#pragma once
// The running engine: scenes, the lifecycle of every object and component, the frame loop, the clock,
// routines and services. Exactly one world is current at a time; tests make a fresh one per case.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Input/Input.h"
#include "Platform/Routines/RoutineScheduler.h"
#include "Platform/Runtime/EngineService.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneObject.h"

namespace Engine {

class ScriptComponent;
class SceneManager;
class ResourceCache;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; throws if none exists.
    static World& Current();
    static bool Exists();

    // One frame, the ten steps in order (docs/engine.md).
    void RunFrame(float frameTime);

    Clock& GetClock() { return _clock; }
    RoutineScheduler& Routines() { return _routines; }
    InputSystem& GetInput() { return _input; }
    SceneManager& Scenes() { return *_sceneManager; }
    ResourceCache& Resources() { return *_resources; }
    // Debug drawing: OnDebugDraw calls and the debug-draw services (development builds).
    bool debugDrawing = false;
    // How the last frame's work time split, in milliseconds: physics (the steps, with their scripts), rendering
    // (the services' drawing), game logic (all the rest) and the whole frame. Measured only while asked for
    // (the inspector's graph); otherwise a frame reads no clock for it.
    struct FramePhases {
        float logicMs = 0, physicsMs = 0, renderingMs = 0, frameMs = 0;
    };
    bool measurePhases = false;
    const FramePhases& LastPhases() const { return _phases; }
    // Whether the last frame drew (step 9). A frame whose step 7 brought a scene in does not: the new objects
    // have had no first frame, so their picture would be a half-made scene; the backend then presents nothing
    // and the screen keeps the frame before. A backend that needs every frame's picture (a screenshot of it)
    // sets `drawEveryFrame`.
    bool FrameDrawn() const { return _frameDrawn; }
    bool drawEveryFrame = false;
    // Frames before a scene load ends are not drawn either: a start scene that only loads the next one (a
    // splash) shows nothing worth a picture, and a window still opening need not be waited for. Set before
    // the first frame; step 7 clears it when a scene comes in or a load fails. `drawEveryFrame` still draws.
    bool skipDrawingUntilSceneLoads = false;

    template <typename T, typename... Args> T& AddService(Args&&... args) {
        return AddService(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // One made elsewhere (a renderer built on the thread that opened its window).
    template <typename T> T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        _services.push_back(std::move(service));
        return ref;
    }
    // By index: a service may be added while the services run (one made on first use during a frame).
    template <typename F> void ForEachService(F&& call) {
        for (size_t i = 0; i < _services.size(); ++i)
            call(*_services[i]);
    }
    template <typename T> T* FindService() const {
        for (const auto& service : _services)
            if (auto* typed = dynamic_cast<T*>(service.get())) return typed;
        return nullptr;
    }

    // Scenes: the active scene receives new objects; the kept scene holds objects kept across loads.
    Scene& ActiveScene() { return *_activeScene; }
    Scene& KeptScene() { return *_keptScene; }
    Scene& ReplaceActiveScene(std::string name, int buildIndex);
    template <typename F> void ForEachLoadedScene(F&& visit) const {
        visit(*_activeScene);
        visit(*_keptScene);
    }

    // Scene-graph changes; everything that runs callbacks goes through here.
    // Puts a detached object into the scene graph (under `parent`, else at the root of `scene`) and runs the
    // creation and enabling steps of everything in it that is active.
    SceneObject& Adopt(std::unique_ptr<SceneObject> object, Scene& scene, SceneObject* parent = nullptr);
    void Reparent(SceneObject& object, SceneObject* newParent);
    void SetActive(SceneObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void ComponentAttached(Component& component);
    void KeepAcrossLoads(SceneObject& object);

    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    void Destroy(Object& object, float delaySeconds = 0);

    // Finds among active objects of the loaded scenes, in hierarchy order.
    SceneObject* FindObject(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    template <typename F> bool VisitActiveObjects(F&& visit) const;

    // Runs a call from the engine into game code: an exception is logged with where it happened.
    template <typename F> static void Guard(const Component& component, const char* callback, F&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            ReportCallbackError(component, callback, error.what());
        } catch (...) {
            ReportCallbackError(component, callback, "unknown exception");
        }
    }
    static void ReportCallbackError(const Component& component, const char* callback, const char* what);

    // Called by script components.
    void QueueFirstFrame(ScriptComponent& script);

    void NotifySceneChanged() {
        ForEachService([&](EngineService& service) { service.SceneChanged(); });
    }

    size_t ScriptCount() const { return _scripts.size() + _pendingScripts.size(); }

private:
    void Activate(SceneObject& object);
    void Deactivate(SceneObject& object);
    void CreateAndEnable(Component& component);
    void DisableComponent(Component& component);
    void CollectActivatable(SceneObject& object, std::vector<Ref<SceneObject>>& out);
    // Lends a list for the objects of one activation or deactivation. Callbacks inside may (de)activate
    // others, so lists are kept by nesting depth and reused: showing and hiding objects allocates nothing
    // once the lists have grown.
    class ScratchList {
    public:
        explicit ScratchList(World& world);
        ~ScratchList() { --_world._scratchDepth; }
        ScratchList(const ScratchList&) = delete;
        ScratchList& operator=(const ScratchList&) = delete;
        std::vector<Ref<SceneObject>>& operator*() { return _list; }

    private:
        World& _world;
        std::vector<Ref<SceneObject>>& _list;
    };
    void SetSceneRecursive(SceneObject& object, Scene* scene);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void ListScript(ScriptComponent& script);
    void UnlistScript(ScriptComponent& script);
    void MergePendingScripts();
    void CompactScripts();
    template <typename F> void ForEachRunningScript(const char* callback, F&& call);
    void RunFirstFrames();
    void RunPhysicsSteps();
    void RunDestructionQueue();

    static World* _current;

    Clock _clock;
    RoutineScheduler _routines;
    std::deque<std::vector<Ref<SceneObject>>> _scratchLists; // a deque keeps lent lists in place as it grows
    size_t _scratchDepth = 0;
    InputSystem _input;
    std::unique_ptr<SceneManager> _sceneManager;
    std::unique_ptr<ResourceCache> _resources;
    std::vector<std::unique_ptr<EngineService>> _services;
    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _keptScene;

    std::vector<ScriptComponent*> _scripts;
    std::vector<ScriptComponent*> _pendingScripts;
    bool _scriptsHaveHoles = false;
    bool _frameDrawn = false;
    int _dispatchDepth = 0;
    uint64_t _nextSerial = 1;
    float _physicsAccumulator = 0;
    FramePhases _phases;

    std::vector<Ref<ScriptComponent>> _firstFrameQueue;
    struct PendingDestroy {
        ObjectId id;
        double due;
    };
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<PendingDestroy> _destroying;
};

namespace detail {
template <typename F> bool WalkActive(const SceneObject& object, F& visit) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return false;
    if (visit(const_cast<SceneObject&>(object))) return true;
    for (const auto& child : object.Children())
        if (WalkActive(*child, visit)) return true;
    return false;
}
} // namespace detail

// Pre-order over active objects of the loaded scenes; `visit` returns true to stop.
template <typename F> bool World::VisitActiveObjects(F&& visit) const {
    for (const Scene* scene : {_activeScene.get(), _keptScene.get()})
        for (const auto& root : scene->Roots())
            if (detail::WalkActive(*root, visit)) return true;
    return false;
}

// Free functions of the engine that game code calls.
// Copies `original` (a template or a live object) into the active scene, under `parent` when given;
// references inside the copied tree point at the copies.
Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent = nullptr);
// The detached copy that Instantiate adopts.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& original);
void Destroy(Object* object, float delaySeconds = 0);
template <typename T> void Destroy(const Ref<T>& object, float delaySeconds = 0) {
    if (object) Destroy(static_cast<Object*>(object.TryGet()), delaySeconds);
}
void DestroyImmediate(Object* object);
template <typename T> void DestroyImmediate(const Ref<T>& object) {
    if (object) DestroyImmediate(static_cast<Object*>(object.TryGet()));
}
// Keeps the object's root across scene loads.
void KeepAcrossLoads(SceneObject& object);

template <typename T> Ref<T> FindComponent() {
    Ref<T> found;
    World::Current().VisitActiveObjects([&](SceneObject& object) {
        found = object.GetComponent<T>();
        return static_cast<bool>(found);
    });
    return found;
}

template <typename T> std::vector<Ref<T>> FindComponents() {
    std::vector<Ref<T>> found;
    World::Current().VisitActiveObjects([&](SceneObject& object) {
        for (Ref<T>& component : object.GetComponents<T>())
            found.push_back(component);
        return false;
    });
    return found;
}

} // namespace Engine
