#pragma once
// One scale change of a UI element along an easing curve, stepped by the caller with unscaled time so it
// also plays while the game is paused. Holds its curve, so stepping allocates nothing.
#include "Framework/Utilities/EasingFunction.h"

namespace Velmora::UIElements {

class ScaleTween {
public:
    using Ease = Utilities::EasingFunction::Ease;

    // From `from` to `to` in `seconds` along `ease` (a number outside the curves plays linearly).
    void Start(float from, float to, float seconds, Ease ease);
    // Advances by `seconds` and returns the scale now; the end value once done.
    float Step(float seconds);
    bool Running() const { return _running; }
    float Target() const { return _to; }

private:
    Utilities::EasingFunction::Function _curve;
    Ease _ease = Ease::Linear;
    float _from = 1, _to = 1, _duration = 0, _elapsed = 0;
    bool _running = false;
};

} // namespace Velmora::UIElements
