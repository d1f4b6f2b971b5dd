#pragma once
// Shows where the first finger (or the mouse held down) is: moves its element there and keeps it visible only
// while pressed. For demos, recordings and checking input by eye.
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {

class Graphic;

class PointerMarker final : public ScriptComponent {
public:
    // The graphic to show while pressed; its element is placed with its anchors at the bottom-left corner.
    Ref<Graphic> graphic;

    void OnFrame() override;
};

} // namespace Engine
