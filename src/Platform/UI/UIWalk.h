#pragma once
// Walks of a canvas's element tree with each element's rectangle (canvas units) worked out on the way down,
// so neither drawing nor hit testing climbs the parent chain per element. Inactive subtrees are skipped.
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

inline Rect ElementRect(const SceneObject& object, const Rect& parentRect) {
    const RectTransform* layout = LayoutOf(object);
    return layout ? layout->RectIn(parentRect) : parentRect;
}

inline bool Visible(const SceneObject& object) {
    return object.ActiveInHierarchy() && !object.IsDestroying();
}

// Back to front: hierarchy pre-order, the order in which elements are drawn.
template <typename F> void BackToFront(SceneObject& object, const Rect& rect, F& visit) {
    if (!Visible(object)) return;
    visit(object, rect);
    for (const auto& child : object.Children())
        BackToFront(*child, ElementRect(*child, rect), visit);
}

// Front to back (reverse pre-order); `visit` returns true to stop. Returns whether it stopped.
template <typename F> bool FrontToBack(SceneObject& object, const Rect& rect, F& visit) {
    if (!Visible(object)) return false;
    const auto& children = object.Children();
    for (size_t i = children.size(); i-- > 0;)
        if (FrontToBack(*children[i], ElementRect(*children[i], rect), visit)) return true;
    return visit(object, rect);
}

template <typename F> void BackToFront(const Canvas& canvas, F&& visit) {
    BackToFront(canvas.sceneObject(), canvas.CanvasRect(), visit);
}

template <typename F> bool FrontToBack(const Canvas& canvas, F&& visit) {
    return FrontToBack(canvas.sceneObject(), canvas.CanvasRect(), visit);
}

} // namespace Engine::UIWalk
