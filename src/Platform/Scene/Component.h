#pragma once
// A component lives on exactly one SceneObject, which owns it. Engine components (transform, colliders, ...)
// derive from this directly; game logic derives from ScriptComponent.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Objects/Object.h"
#include "Platform/Objects/Ref.h"

namespace Engine {

class SceneObject;
class Transform;
class World;

class Component : public Object {
public:
    SceneObject& sceneObject() const { return *_owner; }
    Transform& transform() const;
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and past its creation step.
    bool IsActiveAndEnabled() const;

    template <typename T> Ref<T> GetComponent() const;
    template <typename T> Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> Ref<T> GetComponentInParent() const;
    template <typename T> std::vector<Ref<T>> GetComponents() const;
    template <typename T> std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

    // "Parent/Child/Object (Type)", for log lines.
    std::string Describe() const;
    bool IsDestroying() const { return _destroying; }

protected:
    Component() = default;

    // Engine-level life: creation step, enabling, disabling, destruction. ScriptComponent exposes these to
    // game code; engine components use them to join and leave their services.
    virtual void HandleCreate() {}
    virtual void HandleEnable() {}
    virtual void HandleDisable() {}
    virtual void HandleDestroy() {}
    virtual bool IsScript() const { return false; }

private:
    friend class SceneObject;
    friend class World;

    SceneObject* _owner = nullptr;
    uint64_t _serial = 0;
    bool _enabled = true;
    bool _created = false;
    bool _enableNotified = false;
    bool _destroying = false;
};

} // namespace Engine

#include "Platform/Scene/SceneObject.h"
