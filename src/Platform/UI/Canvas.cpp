/*
 * Derives the canvas scale and its rectangle from the current screen size on every call, so a
 * resize needs no notification. Enabling and disabling maintain a shared list of raw canvas
 * pointers, which Active() exposes.
 */
#include "Platform/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/World.h"
#include "Platform/UI/CanvasRaycaster.h"

namespace Engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases = [] {
        std::vector<Canvas*> list;
        list.reserve(16);
        return list;
    }();
    return canvases;
}
} // namespace

float Canvas::ScaleFactor() const {
    const Vec2 screen = ScreenSize();
    // A size of zero or less has no logarithm to blend, so the scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::fmin(logWidth, logHeight));
    // A 2160 x 1920 screen against 1080 x 1920 gives logarithms 1 and 0; at 0.5 the scale is
    // 2^0.5, about 1.41, while Expand gives 1.
    return std::exp2(Scalar::LerpUnclamped(logWidth, logHeight, Scalar::Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::ScreenSize() {
    return World::Exists() ? World::Current().GetInput().screenSize : Vec2{1080, 1920};
}

Rect Canvas::CanvasRect() const {
    const Vec2 size = ScreenSize() / ScaleFactor();
    return {0, 0, size.x, size.y};
}

bool Canvas::ReceivesPointer() const {
    Ref<CanvasRaycaster> raycaster = GetComponent<CanvasRaycaster>();
    return raycaster && raycaster->Enabled();
}

// This is the live list: enabling or disabling a canvas while iterating over it invalidates the
// iterators.
const std::vector<Canvas*>& Canvas::Active() {
    return Registry();
}

void Canvas::HandleEnable() {
    auto& canvases = Registry();
    if (std::find(canvases.begin(), canvases.end(), this) == canvases.end()) canvases.push_back(this);
}

void Canvas::HandleDisable() {
    auto& canvases = Registry();
    // Keeps the order of the remaining canvases, which decides ties.
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
}

VELMORA_ENUM(ScreenMatchMode, {{"MatchWidthOrHeight", 0}, {"Expand", 1}});

VELMORA_REGISTER(Canvas) {
    type.Base<Component>()
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortOrder", &Canvas::sortOrder);
}

} // namespace Engine
