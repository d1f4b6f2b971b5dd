/*
 * Builds the ball from the engine's sphere primitive and schedules its removal in the same call,
 * so the caller need not destroy it.
 */
#include "Gameplay/Kit/TestProjectile.h"

#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/Primitive.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

Engine::Ref<Engine::SceneObject> TestProjectile::Launch(Engine::Vec3 position, float scale,
                                                        Engine::Vec3 force, float lifetimeSeconds) {
    Engine::Ref<Engine::SceneObject> ball = Engine::Primitive::Create(Engine::PrimitiveType::Sphere);
    ball->transform().SetPosition(position);
    ball->transform().SetLocalScale(Engine::Vec3::One() * scale);
    ball->AddComponent<Engine::Rigidbody>()->AddForce(force);
    // Only schedules the removal: the ball returned below lives on for `lifetimeSeconds`.
    Engine::Destroy(ball, lifetimeSeconds);
    return ball;
}
