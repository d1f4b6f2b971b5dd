/*
 * Moves the player over the ground plane by the on-screen joystick and registers its authored
 * fields, with the joystick read from the InputManager singleton.
 */
#include "Gameplay/Kit/Player.h"

#include "Managers/InputManager.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/Transform.h"

namespace Game::Scripts::Play {

void Player::MoveWithJoystick() {
    const Engine::Ref<Engine::Joystick>& joystick = Velmora::Managers::InputManager::Instance().joystick;
    // Scaling by frame time keeps the pace independent of frame rate: speed 4, a 0.02 s frame and
    // a full push to one side shift x by 0.08.
    const float step = forwardSpeed.Value() * Engine::Time::DeltaTime();
    transform().SetPosition(transform().Position() +
                            Engine::Vec3{joystick->Horizontal() * step, 0, joystick->Vertical() * step});
}

void Player::Reflect(Engine::TypeBuilder<Player>& type) {
    type.Base<Engine::ScriptComponent>()
        .Field("playerEvents", &Player::playerEvents)
        .Field("forwardSpeed", &Player::forwardSpeed)
        .Field("rotationSpeed", &Player::rotationSpeed)
        .Field("HP", &Player::HP);
}

// Goes through the static member because the speeds are private to the class.
VELMORA_REGISTER(Player) {
    Player::Reflect(type);
}

} // namespace Game::Scripts::Play
