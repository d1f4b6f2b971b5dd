#pragma once
// The feel of a pressed button: while the control on this object is held its element shrinks a little, and
// on release it springs back past its size and settles. Reads the control's pressed state, so it takes no
// pointer of its own.
#include "Framework/UIElements/ScaleTween.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Velmora::UIElements {

class PressScale final : public Engine::ScriptComponent {
public:
    float pressedScale = 0.9f;
    float pressSeconds = 0.08f;
    float releaseSeconds = 0.25f;
    ScaleTween::Ease pressEase = ScaleTween::Ease::EaseOutQuad;
    ScaleTween::Ease releaseEase = ScaleTween::Ease::EaseOutBack;

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    void Apply(float scale);

    ScaleTween _tween;
    bool _pressed = false;
    float _scale = 1;
};

} // namespace Velmora::UIElements
