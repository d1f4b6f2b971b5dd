#pragma once
// An entity of the scene graph. It owns its components (the first is always its Transform) and its children.
// A scene object outside every scene is a template prototype: it holds authored state and never runs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Objects/Object.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/Component.h"

namespace Engine {

class Scene;
class Transform;
struct TypeInfo;

class SceneObject : public Object {
public:
    // Creates an object at the root of the active scene (or under `parent`), active, with a Transform.
    static Ref<SceneObject> Create(std::string name = "SceneObject", Transform* parent = nullptr);
    // Creates a detached prototype (a template's object); only content loading and tests need this.
    static std::unique_ptr<SceneObject> CreateDetached(std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }
    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <typename T, typename... Args> Ref<T> AddComponent(Args&&... args);
    Ref<Component> AddComponent(const TypeInfo& type);
    template <typename T> Ref<T> GetComponent() const;
    template <typename T> std::vector<Ref<T>> GetComponents() const;
    template <typename T> Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> Ref<T> GetComponentInParent() const;
    template <typename T> std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

    // Building a detached tree (content loading, cloning): appends `child` as the last child, no callbacks.
    void AppendDetachedChild(std::unique_ptr<SceneObject> child);

    // "Root/Child/Name", for log lines and content errors.
    std::string Path() const;
    bool IsDestroying() const { return _destroying; }

private:
    friend class Transform;
    friend class Scene;
    friend class World;

    explicit SceneObject(std::string name);
    Ref<Component> Attach(std::unique_ptr<Component> component);
    template <typename T> void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const;

    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

template <typename T, typename... Args> Ref<T> SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before attaching: the creation step may destroy the component (a duplicate singleton, say), and
    // the handle must then read as absent rather than be built from freed memory.
    Ref<T> added(component.get());
    Attach(std::move(component));
    return added;
}

template <typename T> Ref<T> SceneObject::GetComponent() const {
    for (const auto& component : _components)
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroying())
            return Ref<T>(typed);
    return {};
}

template <typename T> std::vector<Ref<T>> SceneObject::GetComponents() const {
    std::vector<Ref<T>> found;
    for (const auto& component : _components)
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroying())
            found.emplace_back(typed);
    return found;
}

template <typename T>
void SceneObject::CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& component : _components)
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroying())
            out.emplace_back(typed);
    for (const auto& child : _children)
        child->CollectInChildren(out, includeInactive);
}

template <typename T> Ref<T> SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Ref<T>> found;
    CollectInChildren(found, includeInactive);
    return found.empty() ? Ref<T>() : found.front();
}

template <typename T> std::vector<Ref<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> found;
    CollectInChildren(found, includeInactive);
    return found;
}

template <typename T> Ref<T> SceneObject::GetComponentInParent() const {
    for (const SceneObject* object = this; object; object = object->_parent)
        if (Ref<T> found = object->GetComponent<T>()) return found;
    return {};
}

template <typename T> Ref<T> Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
template <typename T> Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T> Ref<T> Component::GetComponentInParent() const {
    return _owner->GetComponentInParent<T>();
}
template <typename T> std::vector<Ref<T>> Component::GetComponents() const {
    return _owner->GetComponents<T>();
}
template <typename T> std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return _owner->GetComponentsInChildren<T>(includeInactive);
}

} // namespace Engine
