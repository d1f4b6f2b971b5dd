#pragma once
// Walks of a canvas's element tree with each element's placement (rectangle in canvas units and cumulative
// scale) worked out on the way down, so neither drawing nor hit testing climbs the parent chain per element.
// Inactive subtrees are skipped, and so are subtrees scaled down to nothing.
#include <typeinfo>

#include "Platform/Math/Rect.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectTransform.h"

namespace Engine::UIWalk {

// RectTransform is final, so an exact type test finds it; far cheaper than a dynamic_cast per component.
inline const RectTransform* LayoutOf(const SceneObject& object) {
    for (const auto& owned : object.Components()) {
        const Component& component = *owned;
        if (typeid(component) == typeid(RectTransform) && !component.IsDestroying())
            return static_cast<const RectTransform*>(&component);
    }
    return nullptr;
}

using Placement = RectTransform::Placement;

inline Placement ElementPlacement(const SceneObject& object, const Placement& parent) {
    const RectTransform* layout = LayoutOf(object);
    return layout ? layout->PlaceIn(parent) : parent;
}

// Below this an element is a point: nothing to draw or hit, and dividing by its scale would blow up.
constexpr float SmallestScale = 1e-4f;

inline bool Visible(const SceneObject& object, const Placement& placement) {
    return object.ActiveInHierarchy() && !object.IsDestroying() && placement.scale > SmallestScale;
}

// Back to front: hierarchy pre-order, the order in which elements are drawn.
template <typename F> void BackToFront(SceneObject& object, const Placement& placement, F& visit) {
    if (!Visible(object, placement)) return;
    visit(object, placement);
    for (const auto& child : object.Children())
        BackToFront(*child, ElementPlacement(*child, placement), visit);
}

// Front to back (reverse pre-order); `visit` returns true to stop. Returns whether it stopped.
template <typename F> bool FrontToBack(SceneObject& object, const Placement& placement, F& visit) {
    if (!Visible(object, placement)) return false;
    const auto& children = object.Children();
    for (size_t i = children.size(); i-- > 0;)
        if (FrontToBack(*children[i], ElementPlacement(*children[i], placement), visit)) return true;
    return visit(object, placement);
}

template <typename F> void BackToFront(const Canvas& canvas, F&& visit) {
    BackToFront(canvas.sceneObject(), Placement{canvas.CanvasRect(), 1}, visit);
}

template <typename F> bool FrontToBack(const Canvas& canvas, F&& visit) {
    return FrontToBack(canvas.sceneObject(), Placement{canvas.CanvasRect(), 1}, visit);
}

} // namespace Engine::UIWalk
