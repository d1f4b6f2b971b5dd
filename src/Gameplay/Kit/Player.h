#pragma once
// The level's player: its events, its speeds and its health. The level finds it on its first frame
// (Level::player()); controllers built on the kit move it.
//   {"type": "Player", "fields": {"forwardSpeed": {"useConstant": true, "constantValue": 4},
//     "HP": {"useConstant": false, "variable": {"asset": "Kit/Variables/PlayerHP"}}}}
#include "Framework/Variables/FloatReference.h"
#include "Gameplay/Kit/PlayerEvents.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {
template <typename T> class TypeBuilder;
}

namespace Game::Scripts::Play {

class Player : public Engine::ScriptComponent {
public:
    PlayerEvents playerEvents;
    Velmora::VariablesReferences::FloatReference HP;

    // Registers the authored fields, private ones included.
    static void Reflect(Engine::TypeBuilder<Player>& type);

private:
    // One frame of movement on the ground plane from the on-screen joystick at `forwardSpeed`; kept for
    // controllers derived from the player.
    void MoveWithJoystick();

    // World units per second.
    Velmora::VariablesReferences::FloatReference forwardSpeed;
    // Offered to controllers; the player itself does not turn.
    Velmora::VariablesReferences::FloatReference rotationSpeed;
};

} // namespace Game::Scripts::Play
