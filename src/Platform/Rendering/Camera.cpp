/*
 * Converts between world space and screen pixels for a camera, and builds the renderer's matrices.
 * The conversions share one path: pixels become -1..1 coordinates, HalfExtents scales those to the
 * view, and the object's rotation and position carry them into the world; WorldToScreenPoint runs
 * it backwards. Screen size is read from the current world's input on each call, so results follow
 * a resized window.
 */
#include "Platform/Rendering/Camera.h"

#include <algorithm>
#include <cmath>

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

Ref<Camera> Camera::Main() {
    Ref<Camera> found;
    World::Current().VisitActiveObjects([&](SceneObject& object) {
        if (!object.CompareTag("MainCamera")) return false;
        for (const auto& component : object.Components())
            if (auto* camera = dynamic_cast<Camera*>(component.get());
                camera && camera->IsActiveAndEnabled()) {
                found = Ref<Camera>(camera);
                return true;
            }
        // A tagged object without an enabled camera does not end the search.
        return false;
    });
    return found;
}

Vec2 Camera::ScreenSize() {
    const Vec2 size = World::Current().GetInput().screenSize;
    // At least one pixel each way, so that Aspect and ToNormalized never divide by zero.
    return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}

float Camera::Aspect() {
    const Vec2 size = ScreenSize();
    return size.x / size.y;
}

// The clamp keeps the tangent positive and finite. At 60 degrees halfHeight is tan(30°), about
// 0.577; on a 16:9 screen the half width is then about 1.026.
Vec2 Camera::HalfExtents() const {
    const float halfHeight = orthographic
                                 ? orthographicSize
                                 : std::tan(std::clamp(fieldOfView, 1e-3f, 179.9f) * Scalar::Deg2Rad * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

Vec2 Camera::ToNormalized(Vec3 screenPoint) {
    const Vec2 size = ScreenSize();
    // On a screen 1920 wide, x = 0 gives -1, 960 gives 0 and 1920 gives 1.
    return {2 * screenPoint.x / size.x - 1, 2 * screenPoint.y / size.y - 1};
}

Ray3 Camera::ScreenPointToRay(Vec3 screenPoint) const {
    const Vec2 ndc = ToNormalized(screenPoint);
    const Vec2 half = HalfExtents();
    const Transform& own = transform();
    const Quat rotation = own.Rotation();
    if (orthographic) {
        // Orthographic rays are parallel: the screen point moves the origin, not the direction.
        const Vec3 origin{ndc.x * half.x, ndc.y * half.y, nearClipPlane};
        return Ray3(own.Position() + rotation * origin, rotation * Vec3::Forward());
    }
    // With z at 1, multiplying by nearClipPlane lands exactly on the near plane.
    const Vec3 direction{ndc.x * half.x, ndc.y * half.y, 1};
    return Ray3(own.Position() + rotation * (direction * nearClipPlane), rotation * direction);
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Transform& own = transform();
    const Vec3 view = own.Rotation().Inverse() * (worldPoint - own.Position());
    const Vec2 half = HalfExtents();
    // A perspective view widens in proportion to depth, an orthographic one does not.
    const float depthScale = orthographic ? 1 : view.z;
    const Vec2 ndc{view.x / (half.x * depthScale), view.y / (half.y * depthScale)};
    const Vec2 size = ScreenSize();
    return {(ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
    const Vec2 ndc = ToNormalized(screenPoint);
    const Vec2 half = HalfExtents();
    const float depthScale = orthographic ? 1 : screenPoint.z;
    const Vec3 view{ndc.x * half.x * depthScale, ndc.y * half.y * depthScale, screenPoint.z};
    const Transform& own = transform();
    return own.Position() + own.Rotation() * view;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& own = transform();
    // The translation applies first, then the inverse rotation; swapped, the camera's position
    // would be turned as well.
    return Matrix4x4::Rotate(own.Rotation().Inverse()) * Matrix4x4::Translate(-own.Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const Vec2 half = HalfExtents();
        return Matrix4x4::Orthographic(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

VELMORA_REGISTER(Camera) {
    type.Base<Component>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize);
}

} // namespace Engine
