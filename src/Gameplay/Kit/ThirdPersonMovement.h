#pragma once
// A third-person walker for test scenes: "Vertical" forward walks it along its own forward at `speed`,
// turning it gently towards the camera's heading and playing the walk clip; standing still plays the idle
// clip. Pulling back does nothing at all. The clips play on the Animation of its first child.
//   {"type": "ThirdPersonMovement", "fields": {"mainCamera": {"ref": 3},
//     "WalkingAnim": {"asset": "Kit/Clips/Walk"}, "IdleAnim": {"asset": "Kit/Clips/Idle"}}}
#include "Platform/Animation/Animation.h"
#include "Platform/Animation/AnimationClip.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

class ThirdPersonMovement : public Engine::ScriptComponent {
public:
    Engine::Ref<Engine::Transform> mainCamera;
    float speed = 6;
    Engine::Vec3 moveDirection;
    Engine::Ref<Engine::AnimationClip> WalkingAnim;
    Engine::Ref<Engine::AnimationClip> IdleAnim;
    Engine::Ref<Engine::Animation> anim;

    // Seconds a switch between the idle and walk clips takes.
    static constexpr float CrossFadeSeconds = 0.3f;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void TurnTowardsCamera();
};
