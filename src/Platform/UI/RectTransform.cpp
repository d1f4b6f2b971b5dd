/*
 * Computes UI rectangles on demand by recursing up to the canvas and placing each element inside
 * its parent on the way back. Nothing is cached, so a changed anchor or scale counts at the next
 * query. Layout runs in canvas units and is turned into pixels only at the end.
 */
#include "Platform/UI/RectTransform.h"

#include "Platform/Content/Reflection.h"
#include "Platform/UI/Canvas.h"

namespace Engine {

// The element's own scale comes last and shrinks the size about the pivot point, leaving that
// point in place. In a parent spanning x 0..400 at scale 1, anchors 0 and 1, sizeDelta -20, pivot
// 0.5 and scale 0.5 give a laid size of 380, a pivot at 200, a size of 190 and a left edge at 105.
RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    const Vec2 anchorLow = parent.rect.PointAt(anchorMin);
    const Vec2 anchorHigh = parent.rect.PointAt(anchorMax);
    const Vec2 laidSize = anchorHigh - anchorLow + sizeDelta * parent.scale;
    const Vec2 pivotPoint =
        anchorLow + Vec2::Scale(anchorHigh - anchorLow, pivot) + anchoredPosition * parent.scale;
    const Vec2 size = laidSize * scale;
    const Vec2 min = pivotPoint - Vec2::Scale(size, pivot);
    return {{min.x, min.y, size.x, size.y}, parent.scale * scale};
}

// An object carrying a Canvas takes the canvas rectangle whatever its own anchors say, which ends
// the recursion. Ancestors with neither component are skipped.
RectTransform::Placement RectTransform::CanvasPlacement() const {
    if (Ref<Canvas> canvas = GetComponent<Canvas>()) return {canvas->CanvasRect(), 1};
    for (const SceneObject* above = sceneObject().Parent(); above; above = above->Parent()) {
        if (Ref<RectTransform> parent = above->GetComponent<RectTransform>())
            return PlaceIn(parent->CanvasPlacement());
        if (Ref<Canvas> canvas = above->GetComponent<Canvas>()) return PlaceIn({canvas->CanvasRect(), 1});
    }
    const Vec2 screen = Canvas::ScreenSize();
    return PlaceIn({{0, 0, screen.x, screen.y}, 1});
}

Canvas* RectTransform::RootCanvas() const {
    return GetComponentInParent<Canvas>().TryGet();
}

float RectTransform::ScaleFactor() const {
    const Canvas* canvas = RootCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

Rect RectTransform::ScreenRect() const {
    // The scales of the element and its parents are already in CanvasRect; only pixels per canvas
    // unit remain to be applied.
    return CanvasRect().Scaled(ScaleFactor());
}

// Pivot and scale are left alone, so the element matches its parent exactly only at scale 1.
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
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("scale", &RectTransform::scale);
}

} // namespace Engine
