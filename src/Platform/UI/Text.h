#pragma once
// A text label. Its glyphs are laid out on the CPU when the text, its settings or its box change, and kept;
// drawing only copies them into the draw list. A font that cannot be loaded logs an error naming the file and
// the label shows nothing.
#include <string>
#include <vector>

#include "Platform/UI/Font.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/TextLayout.h"

namespace Engine {

class Text final : public Graphic {
public:
    std::string text;
    // A TrueType file under assets/.
    std::string font = Font::DefaultPath;
    // Canvas units from the tallest ascender to the lowest descender.
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;

    // Labels let pointers through to what they label unless told otherwise.
    Text() { raycastTarget = false; }

    void SetText(const std::string& value) { text = value; }
    // The layout for a box of `boxSize` canvas units, brought up to date; empty when the font is missing.
    const std::vector<TextGlyph>& Layout(Vec2 boxSize);
    // The layout in this element's own rectangle.
    const std::vector<TextGlyph>& Layout();
    int LineCount() const { return _lineCount; }
    // The loaded font, or nullptr (missing, or not laid out yet).
    const Font* LoadedFont() const { return _font; }

    void Populate(UIDrawList& list, const Rect& canvasRect, float scale) override;

protected:
    // The font starts loading when the label joins the world, ahead of its first layout.
    void HandleCreate() override;

private:
    bool LayoutIsCurrent(Vec2 boxSize) const;

    // What the kept layout was made from.
    std::string _laidText, _laidFont;
    uint64_t _laidGeneration = 0; // of the font, which a reload changes
    TextSettings _laidSettings;
    Vec2 _laidBox{-1, -1};
    bool _laidOut = false;
    const Font* _font = nullptr;
    std::vector<TextGlyph> _glyphs;
    int _lineCount = 0;
};

} // namespace Engine
