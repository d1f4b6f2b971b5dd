#pragma once
// Position, rotation and scale of a SceneObject, local to its parent; the hierarchy itself lives on the
// SceneObject, which owns its children. World values are computed from the parent chain on demand.
#include <string_view>

#include "Platform/Math/Matrix4x4.h"
#include "Platform/Math/Quat.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Scene/Component.h"

namespace Engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position) { _localPosition = position; }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat rotation) { _localRotation = rotation.Normalized(); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale) { _localScale = scale; }
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 euler) { _localRotation = Quat::Euler(euler); }

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 euler) { SetRotation(Quat::Euler(euler)); }
    // Product of the scales up the chain; exact only without rotated, non-uniformly scaled parents.
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void SetForward(Vec3 forward) { SetRotation(Quat::LookRotation(forward)); }

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
    Vec3 InverseTransformPoint(Vec3 point) const { return WorldToLocalMatrix().MultiplyPoint3x4(point); }
    Vec3 TransformDirection(Vec3 direction) const { return Rotation() * direction; }
    Vec3 InverseTransformDirection(Vec3 direction) const { return Rotation().Inverse() * direction; }
    Vec3 TransformVector(Vec3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
    Vec3 InverseTransformVector(Vec3 vector) const { return WorldToLocalMatrix().MultiplyVector(vector); }

    void Translate(Vec3 translation, Space relativeTo = Space::Self);
    void Rotate(Vec3 eulerAngles, Space relativeTo = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float angle);
    void LookAt(Vec3 worldPosition, Vec3 worldUp = Vec3::Up());
    void LookAt(const Transform& target, Vec3 worldUp = Vec3::Up()) { LookAt(target.Position(), worldUp); }

    Transform* Parent() const;
    Transform& Root() const;
    // Moves this object under `parent` (nullptr: to the root of its scene) as the last child. With
    // worldPositionStays the world pose is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();
};

} // namespace Engine
