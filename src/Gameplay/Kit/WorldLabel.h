#pragma once
// Puts its UI element's pivot where the main camera shows a point fixed to a scene object (its position plus
// `offset`, in world units), so a label travels with what it names and keeps its place by it at any distance;
// the element is hidden while that point is behind the camera. Placed after every frame, once the chase
// camera has moved.
//   {"type": "WorldLabel", "fields": {"target": {"ref": 7}, "offset": [0, 0, -1]}}
#include "Platform/Math/Vec3.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

namespace Game::Scripts::Play {

class WorldLabel : public Engine::ScriptComponent {
public:
    Engine::Ref<Engine::Transform> target;
    Engine::Vec3 offset;

protected:
    void OnAfterFrame() override;
};

} // namespace Game::Scripts::Play
