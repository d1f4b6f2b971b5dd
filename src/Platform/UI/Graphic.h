#pragma once
// Something a canvas draws and, when it is a raycast target, something a pointer can hit. Hit testing uses
// the element's whole rectangle.
#include "Platform/Math/Color.h"
#include "Platform/Math/Rect.h"
#include "Platform/Scene/Component.h"

namespace Engine {

class UIDrawList;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // What is drawn: the authored colour times the tint a control puts on it (pressed, disabled).
    Color DrawColor() const { return color * _tint; }
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    // Appends this graphic's quads for its rectangle in canvas units; `scale` turns canvas units into pixels.
    virtual void Populate(UIDrawList& list, const Rect& canvasRect, float scale) = 0;

protected:
    Graphic() = default;

private:
    Color _tint = Color::White();
};

} // namespace Engine
