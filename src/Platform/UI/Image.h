#pragma once
// A coloured, optionally textured rectangle; filled images show only part of it (progress bars, radial
// timers).
#include "Platform/Objects/Ref.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Sprite.h"

namespace Engine {

// Sliced: nine parts, the sprite's border kept at its size (times borderScale) and the middle stretched, so
// one small rounded picture frames a panel of any size. Fills apply to Simple and Filled only.
enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };
// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image final : public Graphic {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // 0..1; drawing clamps a value set out of range.
    float fillAmount = 1;
    // Canvas units per texture pixel of a sliced image's border.
    float borderScale = 1;

    void SetFillAmount(float amount);

    void Populate(UIDrawList& list, const Rect& canvasRect, float scale) override;

private:
    void PopulateSliced(UIDrawList& list, const Rect& rect, float scale) const;
    void PopulateRadial(UIDrawList& list, const Rect& rect, const Rect& uv, float amount) const;
};

} // namespace Engine
