#include "Gameplay/Candy/PieceTumble.h"

#include "Platform/Content/Reflection.h"

void PieceTumble::OnPhysicsStep() {
    if (_launched) return;
    if (!_body) _body = GetComponent<Engine::Rigidbody>();
    if (!_body || _body->kinematic) return;
    if (!_released) {
        // This step turns the body dynamic; velocities set before that would be dropped. Lifting the piece
        // clear of the candy first keeps it from catching on the pieces that stay and on the middle.
        _released = true;
        transform().SetPosition(transform().Position() + lift);
        return;
    }
    _body->SetVelocity(launch);
    _body->SetAngularVelocity(spin);
    _launched = true;
}

VELMORA_REGISTER(PieceTumble) {
    type.Base<Engine::ScriptComponent>()
        .Field("lift", &PieceTumble::lift)
        .Field("launch", &PieceTumble::launch)
        .Field("spin", &PieceTumble::spin);
}
