#pragma once
// A coloured, optionally textured rectangle; filled images show only part of it (progress bars, radial
// timers).
#include "Platform/Objects/Ref.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Sprite.h"

namespace Engine {

enum class ImageType { Simple = 0, Filled = 1 };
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

    void SetFillAmount(float amount);

    void Populate(UIDrawList& list, const Rect& canvasRect, float scale) override;

private:
    void PopulateRadial(UIDrawList& list, const Rect& rect, const Rect& uv, float amount) const;
};

} // namespace Engine
