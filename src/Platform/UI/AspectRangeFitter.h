#pragma once
// Keeps its element centred in its parent's rectangle with a shape (width / height) between minAspect and
// maxAspect: narrowed on screens wider than maxAspect, shortened on screens taller than minAspect. A portrait
// play area that the UI anchors to, whatever the screen's shape. Refitted when created and every frame (step 5),
// so a resized window is followed before the frame is drawn.
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {

class AspectRangeFitter final : public ScriptComponent {
public:
    float minAspect = 9.0f / 21.0f;
    float maxAspect = 9.0f / 16.0f;

    // Rewrites the element's anchors and size from the parent's rectangle now.
    void Fit();

    void OnCreate() override { Fit(); }
    void OnFrame() override { Fit(); }
};

} // namespace Engine
