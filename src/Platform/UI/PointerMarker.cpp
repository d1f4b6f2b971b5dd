/*
 * Each frame shows or hides a graphic by whether a touch or the left mouse button is down, and
 * while pressed moves its own element to that point. A touch takes precedence over the mouse.
 */
#include "Platform/UI/PointerMarker.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectTransform.h"

namespace Engine {

void PointerMarker::OnFrame() {
    const bool touching = Input::TouchCount() > 0;
    const bool pressed = touching || Input::GetMouseButton(0);
    if (graphic) graphic->SetEnabled(pressed);
    if (!pressed) return;
    Ref<RectTransform> rect = GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!rect || !canvas) return;
    const Vec2 screen = touching ? Input::GetTouch(0).position : Input::MousePosition();
    const float scale = canvas->ScaleFactor();
    // With both anchors at the parent's bottom-left corner, anchoredPosition is an offset from
    // there in canvas units, so pixels are divided by the canvas scale: 300 pixels at scale 2
    // become 150.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = scale > 0 ? screen / scale : screen;
}

VELMORA_REGISTER(PointerMarker) {
    type.Base<ScriptComponent>().Field("graphic", &PointerMarker::graphic);
}

} // namespace Engine
