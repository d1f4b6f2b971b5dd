#pragma once
// One rectangle of the canvas pass: screen pixels with the origin at the bottom-left, drawn in list order
// over the scene with alpha blending. The UI toolkit lays out against the 1080 x 1920 reference resolution
// and hands over quads already scaled to the screen.
#include "Platform/Math/Color.h"
#include "Platform/Math/Vec2.h"

namespace Engine {

class Texture;

struct UiQuad {
    Vec2 min;
    Vec2 max;
    Vec2 uvMin{0, 0};
    Vec2 uvMax{1, 1};
    Color color = Color::White();
    // Sampled and multiplied by `color`; nullptr draws plain colour. A one-channel texture (a glyph atlas)
    // reads as white with that alpha.
    const Texture* texture = nullptr;
};

} // namespace Engine
