#pragma once
// A view into the world from its object's position, looking along its forward (+Z), and the conversions
// between that view and the screen (pixels, origin bottom-left, y up; the aspect comes from the screen).
// The object's scale plays no part.
#include "Platform/Math/Matrix4x4.h"
#include "Platform/Math/Ray3.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Scene/Component.h"

namespace Engine {

class Camera final : public Component {
public:
    // Vertical, in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    // Half the view's height in world units, when orthographic.
    float orthographicSize = 5;

    // The enabled camera of the first active object tagged "MainCamera", or empty.
    static Ref<Camera> Main();

    // The screen's size in pixels (at least 1 x 1) and its width over its height.
    static Vec2 ScreenSize();
    static float Aspect();

    // The ray from the near plane through a screen point (x, y in pixels; z ignored).
    Ray3 ScreenPointToRay(Vec3 screenPoint) const;
    // x, y in pixels and z the depth in front of the camera in world units (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    // The world point at a screen point's x, y whose depth in front of the camera is its z.
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;

    // For the renderer: left-handed view space (+Z ahead) and OpenGL clip space.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

private:
    // Half extents of the view at depth 1 (perspective) or its half size (orthographic).
    Vec2 HalfExtents() const;
    // The screen point in -1..1 on each axis.
    static Vec2 ToNormalized(Vec3 screenPoint);
};

} // namespace Engine
