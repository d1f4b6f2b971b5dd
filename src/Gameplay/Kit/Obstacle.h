#pragma once
// A level hazard: either spins a child about its own up axis, or shuttles the obstacle itself between two
// marker points, turning back within 0.1 units of each.
//   {"type": "Obstacle", "fields": {"state": "Position", "speed": 5, "minP": {"ref": 3}, "maxP": {"ref": 4}}}
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

namespace Game::Scripts::Play {

class Obstacle : public Engine::ScriptComponent {
public:
    enum class State : int { Rotation = 0, Position = 1 };

    State state = State::Rotation;
    // Degrees per second when spinning, world units per second when shuttling.
    float speed = 0;
    Engine::Ref<Engine::Transform> _child;
    Engine::Ref<Engine::Transform> minP;
    Engine::Ref<Engine::Transform> maxP;
    // The end point headed for; starts at minP whatever the editor held.
    Engine::Ref<Engine::Transform> _currentPositon;
    // Left from the last move, for watching in the editor.
    float distance = 0;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Spin();
    void Shuttle();
};

} // namespace Game::Scripts::Play
