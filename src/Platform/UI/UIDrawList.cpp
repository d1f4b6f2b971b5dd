/*
 * Collects the quads of one or all active canvases in drawing order. Append walks a canvas's
 * elements back to front and lets each enabled graphic add its own quads through AddRect or
 * AddQuad. It does not clear the list, so BuildAll can chain canvases after a single Clear.
 */
#include "Platform/UI/UIDrawList.h"

#include <algorithm>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/UIWalk.h"

namespace Engine {

Rect UIQuad::Bounds() const {
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& corner : corners) {
        low = Vec2::Min(low, corner);
        high = Vec2::Max(high, corner);
    }
    return Rect::MinMax(low, high);
}

void UIDrawList::AddRect(const Rect& rect, const Rect& uv, Color color, const Sprite* sprite,
                         const Font* font) {
    UIQuad quad;
    quad.corners = {Vec2{rect.XMin(), rect.YMin()}, Vec2{rect.XMax(), rect.YMin()},
                    Vec2{rect.XMax(), rect.YMax()}, Vec2{rect.XMin(), rect.YMax()}};
    // Positions run up while v runs down, so the bottom corners take the larger v; otherwise
    // images would appear upside down.
    quad.uvs = {Vec2{uv.XMin(), uv.YMax()}, Vec2{uv.XMax(), uv.YMax()}, Vec2{uv.XMax(), uv.YMin()},
                Vec2{uv.XMin(), uv.YMin()}};
    quad.color = color;
    quad.sprite = sprite;
    quad.font = font;
    _quads.push_back(quad);
}

void UIDrawList::Append(const Canvas& canvas) {
    // Multiplied by each element's own scale below: a canvas factor of 2 and an element scale of
    // 1.5 draw at 3.
    const float scale = canvas.ScaleFactor();
    UIWalk::BackToFront(canvas, [&](SceneObject& object, const UIWalk::Placement& placement) {
        // A scaled element is drawn as its unscaled self magnified: text keeps its line breaks.
        const Rect unscaled = placement.rect.Scaled(1 / placement.scale);
        for (const auto& component : object.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic && graphic->Enabled() && !graphic->IsDestroying())
                graphic->Populate(*this, unscaled, scale * placement.scale);
        }
    });
}

void UIDrawList::Build(const Canvas& canvas) {
    Clear();
    Append(canvas);
}

void UIDrawList::BuildAll() {
    Clear();
    _order.assign(Canvas::Active().begin(), Canvas::Active().end());
    // A stable insertion sort: canvases are few, and std::stable_sort takes a heap buffer on every call, which a
    // steady frame must not.
    auto lower = [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; };
    // Each canvas is rotated into the sorted part before it. upper_bound puts it after equal sort
    // orders, so ties keep their order in Active(): orders 0, 2, 1 become 0, 1, 2.
    for (auto it = _order.begin(); it != _order.end(); ++it)
        std::rotate(std::upper_bound(_order.begin(), it, *it, lower), it, it + 1);
    for (const Canvas* canvas : _order)
        Append(*canvas);
}

} // namespace Engine
