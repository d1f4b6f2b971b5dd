#pragma once
// The root of a screen-space UI tree. Elements below it are laid out in canvas units: a reference resolution
// of 1080 x 1920 (portrait) scaled to the real screen by ScaleFactor(), so a layout authored once fits every
// screen. The canvas itself always covers the whole screen, whatever its own RectTransform says.
#include <vector>

#include "Platform/Math/Rect.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Scene/Component.h"

namespace Engine {

// How the reference resolution meets a screen of another shape. Expand keeps the whole reference area on
// screen (the smaller of the two ratios), so a layout made for portrait fits a landscape window too.
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

class Canvas final : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // With MatchWidthOrHeight: 0 matches the width, 1 the height; values between blend the two on a logarithmic scale, so a screen
    // twice as wide and half as tall as the reference keeps a scale of 1 at 0.5.
    float matchWidthOrHeight = 0;
    // Canvases with a higher order draw later and take pointers first.
    int sortOrder = 0;

    // Pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The screen in pixels (the input system's screen size of the current world).
    static Vec2 ScreenSize();
    // The whole screen in canvas units: origin (0, 0), size screen / scale.
    Rect CanvasRect() const;
    // Whether pointers reach this canvas: it carries an enabled CanvasRaycaster.
    bool ReceivesPointer() const;

    // Enabled canvases of active objects, in the order they were enabled (later ones win ties of sortOrder).
    static const std::vector<Canvas*>& Active();

protected:
    void HandleEnable() override;
    void HandleDisable() override;
};

} // namespace Engine
