/*
 * Builds, extends and tears down scene objects. While a tree is detached (_scene is null), changes
 * only set fields. Once World::Adopt has placed it in a scene, activation and new components are
 * passed to the current world, which runs the callbacks.
 */
#include "Platform/Scene/SceneObject.h"

#include <stdexcept>

#include "Platform/Content/TypeRegistry.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->_owner = this;
    // Borrowed pointer; the component list owns the transform as its first entry.
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Handles read as absent before anything below goes.
    ReleaseId();
    // Children go first, then components from last to first, so the transform, added first,
    // outlives the others.
    _children.clear();
    while (!_components.empty())
        _components.pop_back();
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

Ref<SceneObject> SceneObject::Create(std::string name, Transform* parent) {
    World& world = World::Current();
    SceneObject& adopted = world.Adopt(CreateDetached(std::move(name)), world.ActiveScene(),
                                       parent ? &parent->sceneObject() : nullptr);
    return Ref<SceneObject>(&adopted);
}

void SceneObject::SetActive(bool active) {
    if (_scene)
        World::Current().SetActive(*this, active);
    else
        _activeSelf = active;
}

Ref<Component> SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_owner = this;
    _components.push_back(std::move(component));
    // Taken before the world is told, because callbacks may destroy the component; the handle then
    // reads as absent.
    Ref<Component> ref(raw);
    if (_scene && !_destroying) World::Current().ComponentAttached(*raw);
    return ref;
}

Ref<Component> SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.IsComponent()) throw std::invalid_argument("'" + type.name + "' is not a component type");
    std::unique_ptr<Object> created = type.create();
    // The IsComponent check above is what makes this unchecked downcast valid.
    return Attach(std::unique_ptr<Component>(static_cast<Component*>(created.release())));
}

void SceneObject::AppendDetachedChild(std::unique_ptr<SceneObject> child) {
    // Linking here notifies no world, so a tree already in a scene would miss its callbacks.
    if (_scene || child->_scene)
        throw std::logic_error("AppendDetachedChild is for trees outside every scene");
    child->_parent = this;
    _children.push_back(std::move(child));
}

std::string SceneObject::Path() const {
    // Recurses up to the root: C under B under A gives "A/B/C".
    return _parent ? _parent->Path() + "/" + _name : _name;
}

} // namespace Engine
