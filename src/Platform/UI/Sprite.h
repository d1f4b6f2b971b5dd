#pragma once
// A picture for images: a texture file under assets/ and the part of it to show.
//   {"asset": "Sprite", "fields": {"texture": "Textures/Buttons.png", "textureSize": [512, 512],
//                                  "rect": [0, 0, 256, 128]}}
// `rect` is in texture pixels from the image's top-left corner; an empty rect (or no textureSize) shows the
// whole texture. `border` (left, bottom, right, top, in texture pixels) marks the corners and edges that a
// sliced image keeps at their size while the middle stretches.
#include <string>

#include "Platform/Content/DataAsset.h"
#include "Platform/Math/Rect.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Math/Vec4.h"

namespace Engine {

class Sprite final : public DataAsset {
public:
    std::string texture;
    Vec2 textureSize;
    Rect rect;
    Vec4 border;

    // The shown part in texture coordinates: u to the right, v down the image rows, 0..1.
    Rect UVRect() const;
    // Starts decoding the texture while the rest of the content loads.
    void OnLoaded() override;
};

} // namespace Engine
