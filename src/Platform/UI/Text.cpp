/*
 * Keeps a label's glyph layout and rebuilds it only when something it was made from differs.
 * Populate and the Layout without arguments both go through Layout(boxSize), which compares the
 * stored inputs and, if any changed, records the new ones and refills the same glyph vector. A
 * returned reference therefore shows the latest layout, not the one it was asked for.
 */
#include "Platform/UI/Text.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/World.h"
#include "Platform/UI/FontCache.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIDrawList.h"

namespace Engine {

bool Text::LayoutIsCurrent(Vec2 boxSize) const {
    // The font's generation is compared as well as its name, since a reload under the same name
    // makes the kept glyphs outdated.
    return _laidOut && _laidBox == boxSize && _laidText == text && _laidFont == font &&
           (!_font || _font->Generation() == _laidGeneration) &&
           _laidSettings.fontSize == fontSize && _laidSettings.alignment == alignment &&
           _laidSettings.wrap == wrap && _laidSettings.lineSpacing == lineSpacing;
}

void Text::HandleCreate() {
    FontCache::Of(World::Current()).Prefetch(font);
}

const std::vector<TextGlyph>& Text::Layout(Vec2 boxSize) {
    if (LayoutIsCurrent(boxSize)) return _glyphs;
    // Must run before _laidFont is overwritten below, or a changed font name would go unnoticed. A
    // font that was not found is not looked up again until the name changes.
    if (!_laidOut || _laidFont != font) _font = FontCache::Of(World::Current()).Find(font);
    _laidText = text;
    _laidFont = font;
    _laidGeneration = _font ? _font->Generation() : 0;
    _laidSettings = {fontSize, alignment, wrap, lineSpacing};
    _laidBox = boxSize;
    _laidOut = true;
    _glyphs.clear();
    _lineCount = _font ? TextLayout::Build(*_font, text, _laidSettings, boxSize, _glyphs) : 0;
    return _glyphs;
}

// The placement's rectangle is already magnified, so its size is divided by the scale: 200 units
// wide at scale 2 is laid out as 100. A scale of zero gives an empty box.
const std::vector<TextGlyph>& Text::Layout() {
    Ref<RectTransform> layout = GetComponent<RectTransform>();
    if (!layout) return Layout(Vec2{});
    const RectTransform::Placement placement = layout->CanvasPlacement();
    return Layout(placement.scale > 0 ? placement.rect.Size() / placement.scale : Vec2{});
}

void Text::Populate(UIDrawList& list, const Rect& canvasRect, float scale) {
    const Color drawColor = DrawColor();
    // A fully transparent label returns before any layout is done.
    if (drawColor.a <= 0) return;
    for (const TextGlyph& glyph : Layout(canvasRect.Size())) {
        // Glyphs are relative to the box, so its corner is added before scaling: box x 10, glyph x
        // 5 and scale 2 give 30.
        const Rect rect{(canvasRect.x + glyph.rect.x) * scale, (canvasRect.y + glyph.rect.y) * scale,
                        glyph.rect.width * scale, glyph.rect.height * scale};
        list.AddRect(rect, glyph.uv, drawColor, nullptr, _font);
    }
}

VELMORA_ENUM(TextAnchor, {{"UpperLeft", 0},
                          {"UpperCenter", 1},
                          {"UpperRight", 2},
                          {"MiddleLeft", 3},
                          {"MiddleCenter", 4},
                          {"MiddleRight", 5},
                          {"LowerLeft", 6},
                          {"LowerCenter", 7},
                          {"LowerRight", 8}});

VELMORA_REGISTER(Text) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Method<&Text::SetText>("SetText");
}

} // namespace Engine
