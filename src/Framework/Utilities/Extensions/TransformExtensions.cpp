#include "Framework/Utilities/Extensions/TransformExtensions.h"

namespace Velmora::Utilities::Extensions {

using Engine::Quat;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec3;

namespace {

// The first transform named `name` exactly `depth` levels below `node`, in sibling order; `deeper` is set
// when the tree reaches below that depth.
Transform* FindAtDepth(Transform& node, std::string_view name, int depth, bool& deeper) {
    if (depth == 0) {
        if (node.ChildCount() > 0) deeper = true;
        return node.sceneObject().Name() == name ? &node : nullptr;
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        if (Transform* found = FindAtDepth(node.GetChild(i), name, depth - 1, deeper)) return found;
    return nullptr;
}

} // namespace

void TransformExtensions::LookAt(Transform& self, const SceneObject& target) {
    self.LookAt(target.transform());
}

Quat TransformExtensions::GetLookAtRotation(const Transform& self, Vec3 target) {
    return Quat::LookRotation(target - self.Position());
}
Quat TransformExtensions::GetLookAtRotation(const Transform& self, const Transform& target) {
    return GetLookAtRotation(self, target.Position());
}
Quat TransformExtensions::GetLookAtRotation(const Transform& self, const SceneObject& target) {
    return GetLookAtRotation(self, target.transform().Position());
}

Quat TransformExtensions::GetLookAwayFromRotation(const Transform& self, Vec3 target) {
    return Quat::LookRotation(self.Position() - target);
}
Quat TransformExtensions::GetLookAwayFromRotation(const Transform& self, const Transform& target) {
    return GetLookAwayFromRotation(self, target.Position());
}
Quat TransformExtensions::GetLookAwayFromRotation(const Transform& self, const SceneObject& target) {
    return GetLookAwayFromRotation(self, target.transform().Position());
}

void TransformExtensions::LookAwayFrom(Transform& self, Vec3 target) {
    self.SetRotation(GetLookAwayFromRotation(self, target));
}
void TransformExtensions::LookAwayFrom(Transform& self, const Transform& target) {
    LookAwayFrom(self, target.Position());
}
void TransformExtensions::LookAwayFrom(Transform& self, const SceneObject& target) {
    LookAwayFrom(self, target.transform().Position());
}

// Level by level with a depth-limited walk instead of a queue: the depth-d nodes come in the same order as a
// breadth-first queue would give them (parents' order, then siblings'), and nothing is allocated.
Transform* TransformExtensions::FindDeepComponentInChildren(Transform& aParent, std::string_view aName) {
    for (int depth = 0;; ++depth) {
        bool deeper = false;
        if (Transform* found = FindAtDepth(aParent, aName, depth, deeper)) return found;
        if (!deeper) return nullptr;
    }
}

std::vector<Transform*> TransformExtensions::FindDeepComponentsInChildren(Transform& parent,
                                                                          std::string_view childName) {
    std::vector<Transform*> found;
    for (int i = 0; i < parent.ChildCount(); ++i)
        if (Transform* match = FindDeepComponentInChildren(parent.GetChild(i), childName))
            found.push_back(match);
    return found;
}

} // namespace Velmora::Utilities::Extensions
