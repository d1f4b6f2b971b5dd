#pragma once
// The layout of a UI element: where it sits in its parent's rectangle. It lives beside the object's
// Transform, which UI layout ignores (position, rotation and scale of UI objects have no effect on the
// screen).
//
// The parent rectangle is that of the nearest RectTransform above; the Canvas at the root gives the screen
// (in canvas units). Anchors are fractions of the parent rectangle; with both anchors equal the element has
// a fixed size (sizeDelta), otherwise it stretches between them and sizeDelta is added to the stretched size.
// The pivot (fractions of the element) is the point placed at the anchors' reference point plus
// anchoredPosition. Everything is in canvas units, y up.
//
// `scale` grows or shrinks the element about its pivot, children included (a pressed button, a panel popping
// in); what is drawn inside keeps its layout, it is only magnified. Offsets and sizes of the children are
// scaled with it.
#include "Platform/Math/Rect.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Scene/Component.h"

namespace Engine {

class Canvas;

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    float scale = 1;

    // The cumulative scale of an element and its rectangle, both as the walk down from the canvas finds them.
    struct Placement {
        Rect rect;
        float scale = 1;
    };

    // This element's rectangle inside `parent`, both in canvas units.
    Rect RectIn(const Rect& parent) const { return PlaceIn({parent, 1}).rect; }
    // This element inside a parent placed at `parent` (whose scale also scales this element's offsets).
    Placement PlaceIn(const Placement& parent) const;
    // In canvas units, through the parents up to the canvas (the whole screen at scale 1 without one).
    Rect CanvasRect() const { return CanvasPlacement().rect; }
    Placement CanvasPlacement() const;
    // In screen pixels, origin bottom-left.
    Rect ScreenRect() const;
    // The canvas this element belongs to (on this object or the nearest above), or nullptr.
    Canvas* RootCanvas() const;
    // Pixels per canvas unit of the root canvas; 1 without one.
    float ScaleFactor() const;

    // Fills the parent: anchors at its corners, no size added.
    void Stretch();
};

} // namespace Engine
