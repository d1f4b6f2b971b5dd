/*
 * Resets the element to its parent's rectangle, measures that, and cuts the excess from one side
 * around a centred pivot.
 */
#include "Platform/UI/AspectRangeFitter.h"

#include <cmath>

#include "Platform/Content/Reflection.h"
#include "Platform/UI/RectTransform.h"

namespace Engine {

void AspectRangeFitter::Fit() {
    Ref<RectTransform> layout = GetComponent<RectTransform>();
    if (!layout) return;
    // Stretched with nothing added, the element is its parent's rectangle, which the rest is cut from.
    layout->Stretch();
    layout->pivot = {0.5f, 0.5f};
    const Rect parent = layout->CanvasRect();
    if (parent.width <= 0 || parent.height <= 0) return;
    float width = parent.width, height = parent.height;
    // A 1920 x 1080 parent with maxAspect 9/16 gives a width of 1080 * 0.5625 = 607.5.
    if (maxAspect > 0 && width > height * maxAspect) width = height * maxAspect;
    if (minAspect > 0 && width < height * minAspect) height = width / minAspect;
    // Stretched anchors make sizeDelta relative to the parent: 607.5 - 1920 = -1312.5.
    layout->sizeDelta = {width - parent.width, height - parent.height};
}

VELMORA_REGISTER(AspectRangeFitter) {
    type.Base<ScriptComponent>()
        .Field("minAspect", &AspectRangeFitter::minAspect)
        .Field("maxAspect", &AspectRangeFitter::maxAspect)
        .Method<&AspectRangeFitter::Fit>("Fit");
}

} // namespace Engine
