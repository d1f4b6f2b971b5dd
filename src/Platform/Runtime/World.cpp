/*
 * Runs the frame as a fixed sequence of steps over a tree of scene objects, and brings those
 * objects to life and ends them. Activating an object creates and enables its components; scripts
 * among them go to a pending list, which the next outermost dispatch merges into the sorted list
 * that per-frame calls walk. Callbacks may create, disable or destroy other objects, so state
 * flags are set before the callback they describe, and removed scripts leave empty slots until no
 * dispatch is running. Queued destruction is carried out near the end of the frame, once due.
 */
#include "Platform/Runtime/World.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "Platform/Content/Resources.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Log/Log.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

World* World::_current = nullptr;

World::World() {
    // Throwing here leaves the running world's pointer alone, because a constructor that throws
    // never reaches its own destructor.
    if (_current) throw std::logic_error("Only one world may exist at a time");
    _current = this;
    _activeScene = std::make_unique<Scene>("Untitled", -1);
    _keptScene = std::make_unique<Scene>("KeepAcrossLoads", -1);
    _sceneManager = std::make_unique<SceneManager>(*this);
    _resources = std::make_unique<ResourceCache>();
    _scripts.reserve(1024);
    _firstFrameQueue.reserve(256);
}

World::~World() {
    // Objects go first, with their disabling and destruction callbacks, while every service still exists.
    for (Scene* scene : {_activeScene.get(), _keptScene.get()})
        while (!scene->Roots().empty())
            DestroyImmediate(*scene->Roots().back());
    _routines.StopAll();
    _sceneManager.reset();
    _services.clear();
    _resources.reset();
    // Cleared last, so that callbacks and services torn down above can still reach this world
    // through Current.
    _current = nullptr;
}

World& World::Current() {
    if (!_current) throw std::logic_error("No engine world is running");
    return *_current;
}

bool World::Exists() {
    return _current != nullptr;
}

void World::ReportCallbackError(const Component& component, const char* callback, const char* what) {
    Log::Exception("{} (in {}.{} of {})", what, component.TypeName(), callback,
                   component.sceneObject().Path());
}

// ---- the frame
// ----------------------------------------------------------------------------------------------

void World::RunFrame(float frameTime) {
    using PhaseClock = std::chrono::steady_clock;
    const bool measuring = measurePhases;
    // Without measuring, the clock is not read at all and every time point is the same default
    // value.
    const auto now = [measuring] { return measuring ? PhaseClock::now() : PhaseClock::time_point(); };
    const PhaseClock::time_point frameStart = now();
    // 1. input
    _input.BeginFrame(frameTime);
    ForEachService([&](EngineService& service) { service.BeginFrame(); });

    // 2. clock
    _clock.unscaledDeltaTime = frameTime;
    _clock.unscaledTime += frameTime;
    // The cap applies before the scale: a frame of 0.5 s with a maximum of 1/3 s and a scale of 2
    // gives about 0.667 s of game time, while unscaledTime still advances by 0.5 s. A scale of 0
    // stops game time, but the frame is counted.
    _clock.deltaTime = std::min(frameTime, _clock.maximumDeltaTime) * _clock.timeScale;
    _clock.gameTime += _clock.deltaTime;
    ++_clock.frameCount;
    // Must follow the clock update and precede the first game code of the frame, so that waits
    // begun there carry this frame's number and time.
    _routines.SetClock(_clock.frameCount, _clock.gameTime);

    // 3. first frames
    RunFirstFrames();

    // 4. physics steps
    const PhaseClock::time_point physicsStart = now();
    RunPhysicsSteps();
    const PhaseClock::time_point physicsEnd = now();

    // 5. per frame
    ForEachRunningScript("OnFrame", [](ScriptComponent& script) { script.OnFrame(); });

    // 6. routines
    _routines.ResumeFrameWaiters(_clock.frameCount, _clock.gameTime);

    // 7. scene loading
    const uint64_t sceneBefore = _sceneManager->ActiveScene().loadId;
    const bool loadEnded = _sceneManager->Advance();
    // A frame in which the active scene's loadId changes is not drawn, nor is any frame while
    // skipDrawingUntilSceneLoads is set; drawEveryFrame overrides both.
    _frameDrawn = drawEveryFrame ||
                  (_sceneManager->ActiveScene().loadId == sceneBefore && !skipDrawingUntilSceneLoads);
    // Cleared only after _frameDrawn is decided, so the frame in which the load ends is still
    // skipped and drawing can resume with the next one.
    if (loadEnded) skipDrawingUntilSceneLoads = false;

    // 8. after frame
    ForEachRunningScript("OnAfterFrame", [](ScriptComponent& script) { script.OnAfterFrame(); });

    // 9. rendering, then debug drawing
    const PhaseClock::time_point renderStart = now();
    if (_frameDrawn) ForEachService([&](EngineService& service) { service.Render(); });
    const PhaseClock::time_point renderEnd = now();
    if (_frameDrawn) {
        if (debugDrawing)
            ForEachRunningScript("OnDebugDraw", [](ScriptComponent& script) { script.OnDebugDraw(); });
        ForEachService([&](EngineService& service) { service.DebugDraw(); });
    }

    // 10. destruction, then the services' end of frame
    RunDestructionQueue();
    ForEachService([&](EngineService& service) { service.EndFrame(); });
    if (measuring) {
        const auto ms = [](PhaseClock::duration span) {
            return std::chrono::duration<float, std::milli>(span).count();
        };
        _phases.physicsMs = ms(physicsEnd - physicsStart);
        _phases.renderingMs = ms(renderEnd - renderStart);
        _phases.frameMs = ms(now() - frameStart);
        // Logic is whatever the other two leave: a 16 ms frame with 3 ms of physics and 5 ms of
        // rendering shows 8 ms. That remainder includes debug drawing and destruction. The floor
        // of zero absorbs rounding in the subtraction.
        _phases.logicMs = std::max(0.0f, _phases.frameMs - _phases.physicsMs - _phases.renderingMs);
    }
}

void World::RunFirstFrames() {
    // Components that become pending during this step (spawned from a first-frame call) run in it too.
    for (size_t i = 0; i < _firstFrameQueue.size(); ++i) {
        // The queue holds Refs because a script may be destroyed between being queued and this
        // step.
        ScriptComponent* script = _firstFrameQueue[i].TryGet();
        if (!script) continue;
        // Cleared before the checks below, so a script that is skipped for being disabled can be
        // queued again later.
        script->_firstFramePending = false;
        if (script->_firstFrameDone || !script->_enableNotified || script->IsDestroying()) continue;
        // Set before the call, so that a script which gets queued again from inside its own
        // OnFirstFrame is turned away by QueueFirstFrame.
        script->_firstFrameDone = true;
        Guard(*script, "OnFirstFrame", [script] { script->OnFirstFrame(); });
    }
    _firstFrameQueue.clear();
}

void World::RunPhysicsSteps() {
    // Time that does not fill a step carries over. With a step of 0.02 s, a frame of 0.05 s runs
    // two steps and leaves 0.01 s; a following frame of 0.03 s makes 0.04 s and runs two more.
    _physicsAccumulator += _clock.deltaTime;
    const double step = _clock.fixedDeltaTime;
    // A step of zero or less would never use up the accumulator, and the loop below would not end.
    if (step <= 0) return;
    // A little slack so that frames that are whole multiples of the step do not lose one to rounding.
    while (_physicsAccumulator + 1e-7 >= step) {
        _physicsAccumulator -= step;
        ++_clock.physicsStepCount;
        _clock.fixedTime += step;
        _clock.inPhysicsStep = true;
        ForEachRunningScript("OnPhysicsStep", [](ScriptComponent& script) { script.OnPhysicsStep(); });
        // Scripts come first, then waiting routines, then services, so forces or moves made by
        // game code in this step are in place when the services simulate it.
        _routines.ResumePhysicsWaiters(_clock.physicsStepCount);
        ForEachService([&](EngineService& service) { service.PhysicsStep(_clock.fixedDeltaTime); });
        _clock.inPhysicsStep = false;
    }
    // The slack can let a step run slightly early: 0.01999995 s against a step of 0.02 s leaves
    // -0.00000005 s, which is dropped here.
    if (_physicsAccumulator < 0) _physicsAccumulator = 0;
}

template <typename F> void World::ForEachRunningScript(const char* callback, F&& call) {
    // Merging can insert in the middle of _scripts and shift the entries an outer loop is
    // indexing, so it waits for the outermost dispatch. A script created during a dispatch is
    // therefore first called by a later one.
    if (_dispatchDepth == 0) MergePendingScripts();
    ++_dispatchDepth;
    for (size_t i = 0; i < _scripts.size(); ++i) {
        ScriptComponent* script = _scripts[i];
        // Null entries are slots that UnlistScript emptied, possibly during this very loop.
        if (!script || !script->IsRunning()) continue;
        Guard(*script, callback, [&] { call(*script); });
    }
    --_dispatchDepth;
    // Closing the gaps moves entries too, so nested dispatches leave it to the outermost one.
    if (_dispatchDepth == 0 && _scriptsHaveHoles) CompactScripts();
}

void World::ListScript(ScriptComponent& script) {
    // typeid on the reference gives the script's most derived type, not ScriptComponent. A type
    // the registry does not know runs at order 0.
    const TypeInfo* type = TypeRegistry::Find(typeid(script));
    script._executionOrder = type ? type->executionOrder : 0;
    script._serial = _nextSerial++;
    script._dispatchIndex = ScriptComponent::NotListed;
    _pendingScripts.push_back(&script);
}

// A listed script only has its slot emptied, which keeps every other script's index valid for a
// dispatch in progress. A pending script has no slot yet, and no dispatch walks that list, so it
// is erased outright. A script in neither list is left as it is.
void World::UnlistScript(ScriptComponent& script) {
    if (script._dispatchIndex != ScriptComponent::NotListed) {
        _scripts[script._dispatchIndex] = nullptr;
        script._dispatchIndex = ScriptComponent::NotListed;
        _scriptsHaveHoles = true;
        return;
    }
    auto it = std::find(_pendingScripts.begin(), _pendingScripts.end(), &script);
    if (it != _pendingScripts.end()) _pendingScripts.erase(it);
}

void World::MergePendingScripts() {
    if (_pendingScripts.empty()) return;
    // The comparison below dereferences every entry it meets, so no empty slot may remain.
    if (_scriptsHaveHoles) CompactScripts();
    // Lower execution order runs first; equal orders run in the order the scripts were listed,
    // since each serial is larger than the one before.
    auto before = [](const ScriptComponent* a, const ScriptComponent* b) {
        return a->_executionOrder != b->_executionOrder ? a->_executionOrder < b->_executionOrder
                                                        : a->_serial < b->_serial;
    };
    bool reindex = false;
    for (ScriptComponent* script : _pendingScripts) {
        // Appending is the cheap case and disturbs no index. With orders 0, 0, 5 in the list, a
        // new script of order 5 is appended at index 3, while a new one of order 0 goes in at
        // index 2, before the 5, and all indices must be rewritten afterwards.
        if (_scripts.empty() || !before(script, _scripts.back())) {
            script->_dispatchIndex = _scripts.size();
            _scripts.push_back(script);
        } else {
            _scripts.insert(std::upper_bound(_scripts.begin(), _scripts.end(), script, before), script);
            reindex = true;
        }
    }
    _pendingScripts.clear();
    if (reindex)
        for (size_t i = 0; i < _scripts.size(); ++i)
            _scripts[i]->_dispatchIndex = i;
}

void World::CompactScripts() {
    // std::remove keeps the remaining entries in their relative order, so the list stays sorted
    // and needs only new indices.
    _scripts.erase(std::remove(_scripts.begin(), _scripts.end(), nullptr), _scripts.end());
    for (size_t i = 0; i < _scripts.size(); ++i)
        _scripts[i]->_dispatchIndex = i;
    _scriptsHaveHoles = false;
}

void World::QueueFirstFrame(ScriptComponent& script) {
    // The first flag limits OnFirstFrame to one call per script, and the second keeps a script
    // from standing in the queue twice.
    if (script._firstFrameDone || script._firstFramePending) return;
    script._firstFramePending = true;
    _firstFrameQueue.emplace_back(&script);
}

// ---- scene graph and lifecycle
// --------------------------------------------------------------------------------

void World::SetSceneRecursive(SceneObject& object, Scene* scene) {
    object._scene = scene;
    for (auto& child : object._children)
        SetSceneRecursive(*child, scene);
}

// Takes ownership and links the object before activating it, so its callbacks already see it in
// the tree. With a parent, the parent's scene wins and the scene argument is not used.
SceneObject& World::Adopt(std::unique_ptr<SceneObject> object, Scene& scene, SceneObject* parent) {
    SceneObject& adopted = *object;
    adopted._parent = parent;
    if (parent) {
        SetSceneRecursive(adopted, parent->_scene);
        parent->_children.push_back(std::move(object));
    } else {
        SetSceneRecursive(adopted, &scene);
        scene.MutableRoots().push_back(std::move(object));
    }
    bool parentActive = parent ? parent->_activeInHierarchy : true;
    // Under a template parent the scene is null, so the object joins the template without any of
    // its components being created.
    if (adopted._activeSelf && parentActive && adopted._scene) Activate(adopted);
    return adopted;
}

// Gives the caller ownership of the object with its whole subtree; dropping the result destroys
// both. The scene pointer is left as it was, so a caller that moves the object elsewhere has to
// update it.
std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
    auto& siblings = object._parent  ? object._parent->_children
                     : object._scene ? object._scene->MutableRoots()
                                     : throw std::logic_error("Detaching an object that is in no scene");
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &object; });
    if (it == siblings.end()) throw std::logic_error("Scene object missing from its parent's children");
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    object._parent = nullptr;
    return owned;
}

void World::Reparent(SceneObject& object, SceneObject* newParent) {
    if (newParent == object._parent) return;
    // Starting at newParent itself also catches an object being parented to itself. A cycle would
    // leave the subtree owning itself, out of reach of any scene. These checks come before Detach,
    // so a refused move changes nothing.
    for (SceneObject* ancestor = newParent; ancestor; ancestor = ancestor->_parent)
        if (ancestor == &object)
            throw std::invalid_argument("Cannot parent '" + object.Path() + "' under its own descendant");
    if (!object._scene) throw std::logic_error("Cannot reparent the template object '" + object.Path() + "'");
    bool wasActive = object._activeInHierarchy;
    Scene* scene = object._scene;
    std::unique_ptr<SceneObject> owned = Detach(object);
    if (newParent) {
        object._parent = newParent;
        SetSceneRecursive(object, newParent->_scene);
        newParent->_children.push_back(std::move(owned));
    } else {
        scene->MutableRoots().push_back(std::move(owned));
    }
    // Only a change in effective state runs callbacks: moving between two active parents sends
    // none, while moving an active object under an inactive parent deactivates it.
    bool nowActive = object._activeSelf && (newParent ? newParent->_activeInHierarchy : true);
    if (nowActive && !wasActive) Activate(object);
    if (!nowActive && wasActive) Deactivate(object);
}

// Moves the whole tree that contains the object, since a child shares its parent's scene and
// cannot be kept alone. No callbacks run, because the active state does not change. Templates and
// trees already kept are left alone.
void World::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->_parent)
        root = root->_parent;
    if (!root->_scene || root->_scene == _keptScene.get()) return;
    std::unique_ptr<SceneObject> owned = Detach(*root);
    SetSceneRecursive(*root, _keptScene.get());
    _keptScene->MutableRoots().push_back(std::move(owned));
}

Scene& World::ReplaceActiveScene(std::string name, int buildIndex) {
    // The roots are read again on each pass because destruction callbacks may add or remove some.
    // Objects in the kept scene are not touched.
    while (!_activeScene->Roots().empty())
        DestroyImmediate(*_activeScene->Roots().back());
    _activeScene = std::make_unique<Scene>(std::move(name), buildIndex);
    return *_activeScene;
}

void World::SetActive(SceneObject& object, bool active) {
    if (object._activeSelf == active) return;
    object._activeSelf = active;
    // A template or an object being destroyed only records the flag; no component may be woken or
    // disabled through this path.
    if (!object._scene || object._destroying) return;
    bool parentActive = object._parent ? object._parent->_activeInHierarchy : true;
    // Under an inactive parent the object stays inactive with its flag set, and CollectActivatable
    // picks it up when the parent is activated.
    if (active && parentActive && !object._activeInHierarchy) Activate(object);
    if (!active && object._activeInHierarchy) Deactivate(object);
}

void World::SetEnabled(Component& component, bool enabled) {
    if (component._enabled == enabled) return;
    component._enabled = enabled;
    // Until the component has been created on an active object the setting is only stored;
    // CreateAndEnable reads it when the time comes.
    if (!component._created || component._destroying || !component._owner->_activeInHierarchy) return;
    if (enabled && !component._enableNotified) {
        component._enableNotified = true;
        Guard(component, "OnEnable", [&] { component.HandleEnable(); });
    } else if (!enabled && component._enableNotified) {
        DisableComponent(component);
    }
}

void World::ComponentAttached(Component& component) {
    if (component._owner->_activeInHierarchy) CreateAndEnable(component);
}

void World::CollectActivatable(SceneObject& object, std::vector<Ref<SceneObject>>& out) {
    // The whole subtree is marked active, parents before children, before Activate runs the first
    // callback. A child switched off itself is skipped together with everything below it.
    object._activeInHierarchy = true;
    out.emplace_back(&object);
    for (auto& child : object._children)
        if (child->_activeSelf && !child->_destroying) CollectActivatable(*child, out);
}

// Each nesting depth has its own reusable list: an activation started from a callback of another
// one takes the next list instead of clearing the one the outer loop is still walking.
World::ScratchList::ScratchList(World& world)
    : _world(world),
      _list(world._scratchDepth < world._scratchLists.size() ? world._scratchLists[world._scratchDepth]
                                                             : world._scratchLists.emplace_back()) {
    ++_world._scratchDepth;
    _list.clear();
}

void World::Activate(SceneObject& object) {
    ScratchList scratch(*this);
    std::vector<Ref<SceneObject>>& objects = *scratch;
    CollectActivatable(object, objects);
    for (const Ref<SceneObject>& ref : objects) {
        for (size_t i = 0;; ++i) {
            // Looked up afresh for each component, because the previous callback may have
            // destroyed the object, deactivated it or changed its components. Components added
            // meanwhile are reached too, and the flags in CreateAndEnable keep a second visit from
            // repeating callbacks.
            SceneObject* current = ref.TryGet();
            if (!current || !current->_activeInHierarchy || i >= current->_components.size()) break;
            CreateAndEnable(*current->_components[i]);
        }
    }
}

void World::CreateAndEnable(Component& component) {
    if (component._destroying) return;
    Ref<Component> alive(&component);
    if (!component._created) {
        // Set before OnCreate so that an activation nested inside it does not create the component
        // again.
        component._created = true;
        if (component.IsScript()) ListScript(static_cast<ScriptComponent&>(component));
        Guard(component, "OnCreate", [&] { component.HandleCreate(); });
        if (!alive) return; // the creation step destroyed it (a duplicate singleton, say)
    }
    // Checked after creation because OnCreate may have disabled the component, deactivated its
    // object or already led to its being enabled.
    if (component._enabled && !component._enableNotified && !component._destroying &&
        component._owner->_activeInHierarchy) {
        component._enableNotified = true;
        Guard(component, "OnEnable", [&] { component.HandleEnable(); });
    }
}

void World::DisableComponent(Component& component) {
    // Cleared first, so a deactivation or destruction started from OnDisable does not send
    // OnDisable a second time.
    component._enableNotified = false;
    Guard(component, "OnDisable", [&] { component.HandleDisable(); });
}

void World::Deactivate(SceneObject& object) {
    ScratchList scratch(*this);
    std::vector<Ref<SceneObject>>& objects = *scratch;
    // Marks the whole subtree inactive before any OnDisable runs. The walk can stop at an inactive
    // object, since nothing below one is active.
    auto collect = [&](auto& self, SceneObject& current) -> void {
        if (!current._activeInHierarchy) return;
        current._activeInHierarchy = false;
        objects.emplace_back(&current);
        for (auto& child : current._children)
            self(self, *child);
    };
    collect(collect, object);
    for (const Ref<SceneObject>& ref : objects) {
        for (size_t i = 0;; ++i) {
            SceneObject* current = ref.TryGet();
            if (!current || i >= current->_components.size()) break;
            Component& component = *current->_components[i];
            if (component._enableNotified) DisableComponent(component);
            // DisableComponent itself stops no routines, so they are stopped here even for a
            // component that had been disabled earlier.
            if (ref && i < current->_components.size()) _routines.StopAllOwnedBy(component);
        }
    }
}

void World::DestroyImmediate(SceneObject& object) {
    if (object._destroying) return;
    if (!object._scene) {
        Log::Error("Refusing to destroy the template object '{}'", object.Path());
        return;
    }
    auto mark = [](auto& self, SceneObject& current) -> void {
        current._destroying = true;
        for (auto& child : current._children)
            self(self, *child);
    };
    // Marking the whole subtree first makes a nested request to destroy any object in it return at
    // once, and keeps SetActive from waking parts of it.
    mark(mark, object);
    // Children first, each component disabled then destroyed.
    auto notify = [&](auto& self, SceneObject& current) -> void {
        for (size_t c = 0; c < current._children.size(); ++c)
            self(self, *current._children[c]);
        for (size_t i = 0; i < current._components.size(); ++i) {
            Component& component = *current._components[i];
            if (component._destroying) continue;
            component._destroying = true;
            if (component._enableNotified) DisableComponent(component);
            _routines.StopAllOwnedBy(component);
            // A component on an object that was never active was never created, so it gets no
            // OnDestroy either.
            if (component._created) Guard(component, "OnDestroy", [&] { component.HandleDestroy(); });
            // The dispatch lists hold plain pointers, so the script must leave them before its
            // memory is freed.
            if (component.IsScript()) UnlistScript(static_cast<ScriptComponent&>(component));
        }
    };
    notify(notify, object);
    // Detached only after all callbacks, which can therefore still see the object's parent and
    // scene. Freeing the root frees its children and components with it.
    std::unique_ptr<SceneObject> owned = Detach(object);
    owned.reset();
}

void World::DestroyImmediate(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("A Transform cannot be destroyed on its own; destroy '{}' instead",
                   component.sceneObject().Path());
        return;
    }
    if (component._destroying) return;
    SceneObject& owner = *component._owner;
    // OnDisable or OnDestroy may destroy the whole object, so the owner is watched through a Ref
    // rather than trusted to remain.
    Ref<SceneObject> ownerAlive(&owner);
    component._destroying = true;
    if (component._enableNotified) DisableComponent(component);
    _routines.StopAllOwnedBy(component);
    if (component._created) Guard(component, "OnDestroy", [&] { component.HandleDestroy(); });
    if (component.IsScript()) UnlistScript(static_cast<ScriptComponent&>(component));
    if (!ownerAlive || owner._destroying) return; // the object's own destruction frees it
    auto& components = owner._components;
    // Searched for only now, because the callbacks may have added or removed components and
    // shifted its position.
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != components.end()) components.erase(it);
}

void World::Destroy(Object& object, float delaySeconds) {
    // Stores the id, not a pointer, as the object may be gone before its time comes. The due time
    // is in game time: a delay of 0.5 s asked for at 10 s falls due at 10.5 s, and pausing
    // postpones it. Negative delays count as zero.
    _destroyQueue.push_back({object.Id(), _clock.gameTime + std::max(0.0f, delaySeconds)});
}

void World::RunDestructionQueue() {
    // Destruction may queue more (an OnDestroy that destroys something else): those go at the next frame.
    _destroying.clear();
    // With the tolerance of 0.000001 s, an entry due at 2.1 s already goes in a frame whose game
    // time is 2.0999999 s.
    auto due = [&](const PendingDestroy& p) { return p.due <= _clock.gameTime + TimeTolerance; };
    // Due entries are copied out first because the destruction callbacks can append to
    // _destroyQueue, which would invalidate a loop over it.
    for (const PendingDestroy& pending : _destroyQueue)
        if (due(pending)) _destroying.push_back(pending);
    _destroyQueue.erase(std::remove_if(_destroyQueue.begin(), _destroyQueue.end(), due), _destroyQueue.end());
    for (const PendingDestroy& pending : _destroying) {
        // If the lookup gives null, both casts give null as well and the entry is simply dropped.
        Object* object = ObjectTable::Lookup(pending.id);
        if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
            DestroyImmediate(*sceneObject);
        else if (auto* component = dynamic_cast<Component*>(object))
            DestroyImmediate(*component);
    }
    _destroying.clear();
}

// ---- finding
// --------------------------------------------------------------------------------------------------

SceneObject* World::FindObject(std::string_view name) const {
    SceneObject* found = nullptr;
    VisitActiveObjects([&](SceneObject& object) {
        if (object.Name() == name) found = &object;
        return found != nullptr;
    });
    return found;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    VisitActiveObjects([&](SceneObject& object) {
        if (object.Tag() == tag) found = &object;
        return found != nullptr;
    });
    return found;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    // Answers false for every object so that the visit goes on, where the two searches above
    // answer true at their first match.
    VisitActiveObjects([&](SceneObject& object) {
        if (object.Tag() == tag) found.push_back(&object);
        return false;
    });
    return found;
}

// ---- free functions
// -------------------------------------------------------------------------------------------

void Destroy(Object* object, float delaySeconds) {
    if (object && ObjectTable::IsAlive(object->Id())) World::Current().Destroy(*object, delaySeconds);
}

void DestroyImmediate(Object* object) {
    if (!object || !ObjectTable::IsAlive(object->Id())) return;
    // An object that is neither a scene object nor a component is left alone.
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
        World::Current().DestroyImmediate(*sceneObject);
    else if (auto* component = dynamic_cast<Component*>(object))
        World::Current().DestroyImmediate(*component);
}

void KeepAcrossLoads(SceneObject& object) {
    World::Current().KeepAcrossLoads(object);
}

} // namespace Engine
