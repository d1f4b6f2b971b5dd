#pragma once
// What one frame is seen through: world-to-view and projection matrices, the part of the surface drawn to and
// the colour it is cleared to. The frame builds it from the main camera; tests build it from a pose.
#include "Platform/Math/Color.h"
#include "Platform/Math/Matrix4x4.h"
#include "Platform/Math/Quat.h"
#include "Platform/Math/Vec3.h"

namespace Engine {

// Pixels, origin at the bottom-left. A zero width or height means the whole surface.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct RenderView {
    Matrix4x4 view = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();
    Viewport viewport;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool clear = true;

    // A perspective camera at `position` looking along rotation * +Z.
    static RenderView Perspective(Vec3 position, Quat rotation, float fieldOfViewDegrees, float aspect,
                                  float nearPlane = 0.3f, float farPlane = 1000.0f) {
        RenderView result;
        result.view = Matrix4x4::TRS(position, rotation, Vec3::One()).Inverse();
        result.projection = Matrix4x4::Perspective(fieldOfViewDegrees, aspect, nearPlane, farPlane);
        return result;
    }
};

} // namespace Engine
