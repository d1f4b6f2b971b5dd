/*
 * Jitters a transform around a stored rest position for as long as a shake routine runs. Each
 * routine holds a Claim, which counts shakes through Begin and End so that the first stores the
 * rest position and the last restores it.
 */
#include "Platform/Animation/ShakeEffect.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/Random.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

ShakeEffect::Claim::Claim(Ref<ShakeEffect> effect) : _effect(effect) {
    if (_effect) _effect->Begin();
}

ShakeEffect::Claim::~Claim() {
    if (_effect) _effect->End();
}

void ShakeEffect::Begin() {
    if (_shakes++ == 0) _rest = transform().LocalPosition();
}

void ShakeEffect::End() {
    // The decrement happens only above zero, so the count cannot go negative.
    if (_shakes > 0 && --_shakes == 0) transform().SetLocalPosition(_rest);
}

void ShakeEffect::OnDisable() {
    // The count and rest position stay, so a routine still running elsewhere resumes around the
    // same point once this component is enabled again.
    if (_shakes > 0) transform().SetLocalPosition(_rest);
}

// A static routine holding a handle, not `this`: it may belong to another component and outlive this one.
FrameRoutine ShakeEffect::Run(Ref<ShakeEffect> effect, float duration, float shakeMagnitude) {
    // Lives in the coroutine frame, so destroying a suspended routine also runs its destructor.
    Claim claim(effect);
    for (float elapsed = 0; elapsed < duration; elapsed += Time::DeltaTime()) {
        // The component may have been destroyed while the routine was suspended, so the handle is
        // tested on each pass before use.
        if (!effect) co_return;
        if (effect->IsActiveAndEnabled())
            effect->transform().SetLocalPosition(effect->_rest + Random::InsideUnitSphere() * shakeMagnitude);
        co_await NextFrame{};
    }
}

FrameRoutine ShakeEffect::Shake(float duration, float shakeMagnitude) {
    return Run(Ref<ShakeEffect>(this), duration, shakeMagnitude);
}

void ShakeEffect::StartShake(float duration) {
    StartRoutine(Shake(duration));
}

VELMORA_REGISTER(ShakeEffect) {
    type.Base<ScriptComponent>()
        .Field("magnitude", &ShakeEffect::magnitude)
        .Method<&ShakeEffect::StartShake>("StartShake");
}

} // namespace Engine
