#include "Platform/UI/RectTransform.h"

#include "Platform/Content/Reflection.h"
#include "Platform/UI/Canvas.h"

namespace Engine {

Rect RectTransform::RectIn(const Rect& parent) const {
    const Vec2 anchorLow = parent.PointAt(anchorMin);
    const Vec2 anchorHigh = parent.PointAt(anchorMax);
    const Vec2 size = anchorHigh - anchorLow + sizeDelta;
    const Vec2 pivotPoint = anchorLow + Vec2::Scale(anchorHigh - anchorLow, pivot) + anchoredPosition;
    const Vec2 min = pivotPoint - Vec2::Scale(size, pivot);
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::CanvasRect() const {
    if (Ref<Canvas> canvas = GetComponent<Canvas>()) return canvas->CanvasRect();
    for (const SceneObject* above = sceneObject().Parent(); above; above = above->Parent()) {
        if (Ref<RectTransform> parent = above->GetComponent<RectTransform>())
            return RectIn(parent->CanvasRect());
        if (Ref<Canvas> canvas = above->GetComponent<Canvas>()) return RectIn(canvas->CanvasRect());
    }
    const Vec2 screen = Canvas::ScreenSize();
    return RectIn({0, 0, screen.x, screen.y});
}

Canvas* RectTransform::RootCanvas() const {
    return GetComponentInParent<Canvas>().TryGet();
}

float RectTransform::ScaleFactor() const {
    const Canvas* canvas = RootCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

Rect RectTransform::ScreenRect() const {
    return CanvasRect().Scaled(ScaleFactor());
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

VELMORA_REGISTER(RectTransform) {
    type.Base<Component>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

} // namespace Engine
