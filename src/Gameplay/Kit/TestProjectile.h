#pragma once
// The ball that the kit's camera controllers fire to try out physics in a test scene: a sphere of the given
// scale with a rigid body, pushed once and gone after its lifetime.
#include "Platform/Math/Vec3.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"

class TestProjectile {
public:
    // `force` is applied over the next physics step.
    static Engine::Ref<Engine::SceneObject> Launch(Engine::Vec3 position, float scale, Engine::Vec3 force,
                                                   float lifetimeSeconds);
};
