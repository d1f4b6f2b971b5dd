/*
 * Moves the camera after the frame, once the target has had its turn, in a fixed order: position,
 * then aim, then the finish pose. Without a target nothing runs, the finish pose included.
 */
#include "Gameplay/Kit/Follower.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Quat.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Runtime/Time.h"

namespace Game::Scripts::Play {

namespace {
const Engine::Quat FinishPose = Engine::Quat::Euler(12, 360, 0);
constexpr float FinishBlendPerSecond = 0.75f;
} // namespace

void Follower::OnAfterFrame() {
    if (!target) return;
    Engine::Transform& self = transform();
    const Engine::Vec3 goal = target->Position() + offset;
    // With speed 0.1 a gap of 10 units shrinks to 9 in one call; the default of 10 clamps to 1 and
    // lands on the goal at once.
    self.SetPosition(self.Position() + (goal - self.Position()) * Engine::Scalar::Clamp01(speed));
    // Aims after the move, so the direction is taken from the camera's new position.
    if (lookTarget) self.LookAt(target->Position());
    if (finish)
        self.SetRotation(Engine::Quat::Lerp(self.Rotation(), FinishPose,
                                            Engine::Time::DeltaTime() * FinishBlendPerSecond));
}

void Follower::Reflect(Engine::TypeBuilder<Follower>& type) {
    type.Base<Engine::ScriptComponent>()
        .Field("target", &Follower::target)
        .Field("offset", &Follower::offset)
        .Field("speed", &Follower::speed)
        .Field("lookTarget", &Follower::lookTarget)
        .Field("finish", &Follower::finish);
}

VELMORA_REGISTER(Follower) {
    Follower::Reflect(type);
}

} // namespace Game::Scripts::Play
