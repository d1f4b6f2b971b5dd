/*
 * Turns the needle's displacement per frame into an exponentially smoothed speed and publishes it.
 * Enabling forgets the last position, so the first frame after it measures zero.
 */
#include "Gameplay/Candy/NeedleSpeedMeter.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/SceneObject.h"

using namespace Engine;

void NeedleSpeedMeter::OnEnable() {
    _hasLast = false;
    _speed = 0;
}

void NeedleSpeedMeter::OnFrame() {
    const float elapsed = Time::DeltaTime();
    float measured = 0;
    if (needle->sceneObject().ActiveInHierarchy()) {
        const Vec3 now = needle->Position();
        if (_hasLast && elapsed > 0) measured = Vec3::Distance(now, _last) / elapsed;
        _last = now;
        _hasLast = true;
    }
    // With smoothing at 0.06, a 0.015 second frame closes a quarter of the gap; frames of 0.06
    // seconds or longer take the measurement as it is.
    _speed = elapsed > 0 ? _speed + (measured - _speed) * Scalar::Clamp01(elapsed / smoothing) : 0.0f;
    speed->SetValue(_speed);
}

void NeedleSpeedMeter::OnDisable() {
    _speed = 0;
    if (speed) speed->SetValue(0);
}

VELMORA_REGISTER(NeedleSpeedMeter) {
    type.Base<ScriptComponent>()
        .Field("needle", &NeedleSpeedMeter::needle)
        .Field("speed", &NeedleSpeedMeter::speed)
        .Field("smoothing", &NeedleSpeedMeter::smoothing);
}
