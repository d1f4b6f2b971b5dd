#include "Framework/UIElements/ScaleTween.h"

#include <algorithm>

namespace Velmora::UIElements {

void ScaleTween::Start(float from, float to, float seconds, Ease ease) {
    // The curve is looked up only when it changes: a button pressed again reuses its own.
    if (!_curve || ease != _ease) {
        _curve = Utilities::EasingFunction::GetEasingFunction(ease);
        if (!_curve) _curve = Utilities::EasingFunction::GetEasingFunction(Ease::Linear);
        _ease = ease;
    }
    _from = from, _to = to, _duration = seconds, _elapsed = 0;
    _running = true;
}

float ScaleTween::Step(float seconds) {
    if (!_running) return _to;
    _elapsed += seconds;
    if (_duration <= 0 || _elapsed >= _duration) {
        _running = false;
        return _to;
    }
    return _curve(_from, _to, _elapsed / _duration);
}

} // namespace Velmora::UIElements
