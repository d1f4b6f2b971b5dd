#pragma once
// Shakes the local position of the object it sits on (a camera's holder): every frame of the shake the
// position jumps to a random point within `magnitude` of its rest position, and when the shake ends it is put
// back. Rotation is left alone, so a sway that writes the rotation can run alongside.
//
// Shakes that overlap share one rest position, taken when the first begins and restored when the last ends,
// so a second shake started mid-way never leaves the holder off its rest. The jitter comes from the engine's
// shared generator (Engine::Random).
#include "Platform/Math/Vec3.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Routines/FrameRoutine.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {

class ShakeEffect final : public ScriptComponent {
public:
    // Used by the overloads without a magnitude; world units of the parent's space.
    float magnitude = 0.1f;

    // A shake routine for the caller to start (it then belongs to the caller and stops with it):
    //   StartRoutine(shaker->Shake(0.25f));
    FrameRoutine Shake(float duration, float shakeMagnitude);
    FrameRoutine Shake(float duration) { return Shake(duration, magnitude); }
    // Starts a shake that belongs to this component.
    void StartShake(float duration);

    bool IsShaking() const { return _shakes > 0; }
    Vec3 RestPosition() const { return _rest; }

protected:
    void OnDisable() override;

private:
    // Held by each running shake; ends that shake however its routine ends (returned, stopped, destroyed).
    class Claim {
    public:
        explicit Claim(Ref<ShakeEffect> effect);
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

    private:
        Ref<ShakeEffect> _effect;
    };

    static FrameRoutine Run(Ref<ShakeEffect> effect, float duration, float shakeMagnitude);
    void Begin();
    void End();

    int _shakes = 0;
    Vec3 _rest;
};

} // namespace Engine
