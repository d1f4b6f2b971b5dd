#pragma once
// A burst of confetti over its element, each time it is shown: paper strips thrown up and out from the
// element's lower middle, tumbling and falling, fading out at the end. Every strip's path is a fixed function
// of its number and the time since the burst, so drawing keeps no state per strip, allocates nothing and
// draws no chance (a replayed session stays the same).
#include "Platform/Math/Color.h"
#include "Platform/UI/Graphic.h"

namespace Velmora::UIElements {

class ConfettiBurst final : public Engine::Graphic {
public:
    int count = 70;
    float seconds = 2.6f;
    // Canvas units per second at launch, and the pull down in canvas units per second squared.
    float speed = 2100;
    float gravity = 2000;
    // Strip size in canvas units.
    float stripWidth = 22, stripLength = 38;

    ConfettiBurst() { raycastTarget = false; }

    void Populate(Engine::UIDrawList& list, const Engine::Rect& canvasRect, float scale) override;

protected:
    void HandleEnable() override;

private:
    float _startTime = 0;
};

} // namespace Velmora::UIElements
