#pragma once
// Keeps a camera's sideways view at least as wide as on a screen of `narrowestAspect` (width / height): on a
// narrower screen (a tall phone) the vertical field of view opens up instead of cutting the sides of what the
// camera frames. Wider screens keep `fieldOfView` and show more around it. Applied when created and every
// frame, so a resized window is followed before the frame is drawn.
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {

class CameraAspectFit final : public ScriptComponent {
public:
    // The vertical field of view, in degrees, at narrowestAspect and wider.
    float fieldOfView = 60;
    float narrowestAspect = 9.0f / 16.0f;

    // The vertical field of view for a screen of `aspect`.
    float FieldOfViewFor(float aspect) const;
    void Fit();

    void OnCreate() override { Fit(); }
    void OnFrame() override { Fit(); }
};

} // namespace Engine
