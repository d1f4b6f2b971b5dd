#pragma once
// Keeps the needle's point where the finger put it. The candy controller moves the needle a share of the
// way to its target each frame, so a moving finger leaves it trailing by its speed over the follow rate,
// which eats into the point's offset from the finger (and hides the point under a finger moving up). From
// how far the needle moved this frame and the share it was given, the rest of the way is known exactly; the
// holder of the needle's model is set that far ahead, so the point shows at the target while the needle
// itself follows the controller's rule untouched. A still finger leaves no lead.
#include "Gameplay/Candy/Crack.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

class NeedleLead : public Engine::ScriptComponent {
public:
    Engine::Ref<Crack> crack;
    // The needle's first child, which carries the model; it rests at the needle's own position.
    Engine::Ref<Engine::Transform> holder;
    // The longest lead, in world units.
    float maxLead = 1.2f;
    // How fast the lead may change, in world units per second: a finger's steady tracing changes it far more
    // slowly, while the needle's flight to where a finger first lands, and its stop when the finger lifts,
    // stay glides instead of jumps.
    float leadRate = 8;

    Engine::Vec3 Lead() const { return _lead; }

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    Engine::Vec3 _last;
    bool _hasLast = false;
    Engine::Vec3 _lead;
};
