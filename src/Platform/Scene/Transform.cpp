/*
 * Derives world pose from stored local values by walking up the parent chain on each call. Nothing
 * is cached, so a moved parent shows at once in its descendants, and the cost of a query grows
 * with depth. World setters go the other way: they convert through the parent and store a local
 * value. Reparenting is handed to World, while sibling order is changed here, directly in the
 * vector that owns the objects.
 */
#include "Platform/Scene/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Platform/Runtime/World.h"
#include "Platform/Scene/Scene.h"

namespace Engine {

Transform* Transform::Parent() const {
    SceneObject* parent = sceneObject().Parent();
    return parent ? &parent->transform() : nullptr;
}

Transform& Transform::Root() const {
    const Transform* current = this;
    while (Transform* parent = current->Parent())
        current = parent;
    return const_cast<Transform&>(*current);
}

Vec3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 position) {
    Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(position) : position;
}

Quat Transform::Rotation() const {
    Transform* parent = Parent();
    // Renormalised at each level so that rounding errors do not build up along a deep chain.
    return parent ? (parent->Rotation() * _localRotation).Normalized() : _localRotation;
}

void Transform::SetRotation(Quat rotation) {
    Transform* parent = Parent();
    // Undoing the parent's rotation on the left makes parent times local give the requested world
    // rotation again.
    _localRotation = (parent ? parent->Rotation().Inverse() * rotation : rotation).Normalized();
}

// The order of the two calls is free: each converts through the parent alone and reads nothing the
// other writes.
void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::LossyScale() const {
    Transform* parent = Parent();
    return parent ? Vec3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    Transform* parent = Parent();
    // The parent's matrix stands on the left, so a point goes through the local transform first
    // and the ancestors after it.
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

void Transform::Translate(Vec3 translation, Space relativeTo) {
    // A Self translation is rotated but not scaled, so its length stays in world units even under
    // a scaled parent.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vec3 eulerAngles, Space relativeTo) {
    Quat delta = Quat::Euler(eulerAngles);
    // Multiplying on the right turns about the object's own axes; the other branch multiplies on
    // the left, which turns about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float angle) {
    Quat delta = Quat::AngleAxis(angle, axis);
    // Turns the offset from the pivot, then adds the pivot back: position (3,0,0) turned 180
    // degrees about Y around (1,0,0) has offset (2,0,0), which becomes (-2,0,0), and lands on
    // (-1,0,0).
    SetPosition(point + delta * (Position() - point));
    SetRotation(delta * Rotation());
}

void Transform::LookAt(Vec3 worldPosition, Vec3 worldUp) {
    Vec3 direction = worldPosition - Position();
    // A target at this very position gives no direction to face, so the rotation is kept.
    if (direction.SqrLength() > 0) SetRotation(Quat::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // World values must be read before the move, because the getters follow whichever parent is
    // current.
    Vec3 position = Position();
    Quat rotation = Rotation();
    Vec3 scale = LossyScale();
    World::Current().Reparent(sceneObject(), parent ? &parent->sceneObject() : nullptr);
    if (!worldPositionStays) return;
    SetPosition(position);
    SetRotation(rotation);
    Vec3 parentScale = Parent() ? Parent()->LossyScale() : Vec3::One();
    // An axis on which the new parent has zero scale keeps the world value instead of dividing by
    // zero. Otherwise a world scale of 6 under a parent scale of 2 is stored as 3.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    _localScale = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                   divide(scale.z, parentScale.z)};
}

int Transform::ChildCount() const {
    return static_cast<int>(sceneObject().Children().size());
}

Transform& Transform::GetChild(int index) const {
    const auto& children = sceneObject().Children();
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw std::out_of_range("Transform child index " + std::to_string(index) + " is out of range (" +
                                std::to_string(children.size()) + " children)");
    return children[static_cast<size_t>(index)]->transform();
}

// Takes one name per round: "A/B" looks for A here, then for B under it. An empty path returns
// this transform. The first live child of a name wins and there is no backtracking, so a second A
// is not tried when the first lacks B.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    while (!nameOrPath.empty()) {
        size_t slash = nameOrPath.find('/');
        std::string_view name = nameOrPath.substr(0, slash);
        nameOrPath = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : current->sceneObject().Children())
            if (child->Name() == name && !child->IsDestroying()) {
                next = &child->transform();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, since the walk starts here.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* current = this; current; current = current->Parent())
        if (current == &ancestor) return true;
    return false;
}

namespace {
std::vector<std::unique_ptr<SceneObject>>& SiblingList(SceneObject& object) {
    // The parent is checked first, so the scene's root list serves just the objects without one.
    if (object.Parent())
        return const_cast<std::vector<std::unique_ptr<SceneObject>>&>(object.Parent()->Children());
    if (object.GetScene()) return object.GetScene()->MutableRoots();
    throw std::logic_error("A detached scene object has no siblings");
}
} // namespace

int Transform::GetSiblingIndex() const {
    SceneObject& object = sceneObject();
    if (!object.Parent() && !object.GetScene()) return 0;
    const auto& siblings = SiblingList(object);
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &object; });
    return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& object = sceneObject();
    if (!object.Parent() && !object.GetScene()) return;
    auto& siblings = SiblingList(object);
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    // The pointer is moved out first, as erasing it in place would destroy the object.
    auto owned = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // The index is the final position, counted after the removal: moving A from 0 to 2 in A,B,C,D
    // leaves B,C,D and then gives B,C,A,D.
    siblings.insert(siblings.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to bring this down to the last index.
    SetSiblingIndex(1 << 30);
}

} // namespace Engine
