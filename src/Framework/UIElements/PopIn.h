#pragma once
// A panel or badge that arrives rather than appears: each time its object is shown the element grows from
// `fromScale` to its size along `ease`, after `delaySeconds` (hidden until then). Unscaled time, so it also
// plays over a paused game.
#include "Framework/UIElements/ScaleTween.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Velmora::UIElements {

class PopIn final : public Engine::ScriptComponent {
public:
    float fromScale = 0.3f;
    float seconds = 0.45f;
    float delaySeconds = 0;
    ScaleTween::Ease ease = ScaleTween::Ease::EaseOutBack;

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    void Apply(float scale);

    ScaleTween _tween;
    float _waited = 0;
};

} // namespace Velmora::UIElements
