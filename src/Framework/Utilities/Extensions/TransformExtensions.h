#pragma once
// Orienting a transform toward or away from a target, and finding transforms by name in a hierarchy.
// Positions are world positions; look rotations use the world up axis.
#include <string_view>
#include <vector>

#include "Platform/Math/Quat.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"

namespace Velmora::Utilities::Extensions {

class TransformExtensions {
public:
    TransformExtensions() = delete;

    // Turns `self` to face the target object (the point and transform forms are Transform::LookAt).
    static void LookAt(Engine::Transform& self, const Engine::SceneObject& target);

    // The rotation that would face the target; `self` is not changed.
    static Engine::Quat GetLookAtRotation(const Engine::Transform& self, Engine::Vec3 target);
    static Engine::Quat GetLookAtRotation(const Engine::Transform& self, const Engine::Transform& target);
    static Engine::Quat GetLookAtRotation(const Engine::Transform& self, const Engine::SceneObject& target);

    // The rotation that would turn the back to the target; `self` is not changed.
    static Engine::Quat GetLookAwayFromRotation(const Engine::Transform& self, Engine::Vec3 target);
    static Engine::Quat GetLookAwayFromRotation(const Engine::Transform& self,
                                                const Engine::Transform& target);
    static Engine::Quat GetLookAwayFromRotation(const Engine::Transform& self,
                                                const Engine::SceneObject& target);

    // Sets the world rotation of `self` to GetLookAwayFromRotation.
    static void LookAwayFrom(Engine::Transform& self, Engine::Vec3 target);
    static void LookAwayFrom(Engine::Transform& self, const Engine::Transform& target);
    static void LookAwayFrom(Engine::Transform& self, const Engine::SceneObject& target);

    // The first transform named `aName` (exact) in breadth-first order, `aParent` itself first: the
    // shallowest match wins, and at equal depth the first in sibling order. Inactive objects count. nullptr
    // when none.
    static Engine::Transform* FindDeepComponentInChildren(Engine::Transform& aParent, std::string_view aName);

    // At most one transform per direct child of `parent`, in sibling order: the child itself when its name
    // matches, else the breadth-first match below it. `parent` itself is never tested.
    static std::vector<Engine::Transform*> FindDeepComponentsInChildren(Engine::Transform& parent,
                                                                        std::string_view childName);
};

} // namespace Velmora::Utilities::Extensions
