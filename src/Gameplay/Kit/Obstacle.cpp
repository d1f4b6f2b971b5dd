/*
 * Runs one of two motions per frame, chosen by state. Spinning needs only the child; shuttling
 * needs both markers and keeps its heading in _currentPositon, which flips between them on
 * arrival.
 */
#include "Gameplay/Kit/Obstacle.h"

#include "Platform/Content/EnumRegistry.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/Time.h"

namespace Game::Scripts::Play {

namespace {
constexpr float TurnDistance = 0.1f;
}

// Replaces an authored heading, so the first leg always goes to minP.
void Obstacle::OnFirstFrame() {
    _currentPositon = minP;
}

void Obstacle::OnFrame() {
    switch (state) {
    case State::Rotation:
        Spin();
        break;
    case State::Position:
        Shuttle();
        break;
    }
}

void Obstacle::Spin() {
    _child->Rotate({0, speed * Engine::Time::DeltaTime(), 0}, Engine::Space::Self);
}

void Obstacle::Shuttle() {
    Engine::Transform& self = transform();
    // Read anew each frame, so a marker that moves is followed.
    const Engine::Vec3 target = _currentPositon->Position();
    // MoveTowards stops at the target instead of passing it: at speed 5 and 0.02 s a step is at
    // most 0.1 units.
    self.SetPosition(Engine::Vec3::MoveTowards(self.Position(), target, speed * Engine::Time::DeltaTime()));
    distance = Engine::Vec3::Distance(self.Position(), target);
    // The distance is measured after the move, so the heading flips in the frame of arrival and
    // the way back starts in the next.
    if (distance >= TurnDistance) return;
    if (_currentPositon == minP)
        _currentPositon = maxP;
    else if (_currentPositon == maxP)
        _currentPositon = minP;
}

VELMORA_ENUM(Obstacle::State, {{"Rotation", 0}, {"Position", 1}});

VELMORA_REGISTER(Obstacle) {
    type.Base<Engine::ScriptComponent>()
        .Field("state", &Obstacle::state)
        .Field("speed", &Obstacle::speed)
        .Field("_child", &Obstacle::_child)
        .Field("minP", &Obstacle::minP)
        .Field("maxP", &Obstacle::maxP)
        .Field("_currentPositon", &Obstacle::_currentPositon)
        .Field("distance", &Obstacle::distance);
}

} // namespace Game::Scripts::Play
