#pragma once
// What the renderer needs to draw the UI: quads in screen pixels, back to front, each with its colour, its
// texture (a sprite's texture, a font's glyph atlas, or none for a solid colour) and its texture coordinates,
// fills already applied. Built on the CPU once per frame into reused storage, so a steady frame allocates
// nothing; the renderer only uploads and draws.
#include <array>
#include <vector>

#include "Platform/Math/Color.h"
#include "Platform/Math/Rect.h"
#include "Platform/Math/Vec2.h"

namespace Engine {

class Canvas;
class Font;
class Sprite;
class Texture;

struct UIQuad {
    // Counter-clockwise from the bottom-left: bottom-left, bottom-right, top-right, top-left. Fills may give
    // a quad whose last two corners coincide (a triangle).
    std::array<Vec2, 4> corners;
    // Per corner; u to the right, v down the texture's rows (v = 0 is the first row as stored).
    std::array<Vec2, 4> uvs;
    Color color;
    // All null: untextured. A font quad samples the atlas's coverage as alpha. `texture` is for images made
    // in code (generated pictures, tests); content uses sprites.
    const Sprite* sprite = nullptr;
    const Font* font = nullptr;
    const Texture* texture = nullptr;

    Rect Bounds() const;
};

class UIDrawList {
public:
    UIDrawList() { _quads.reserve(256); }

    void Clear() { _quads.clear(); }
    // An axis-aligned quad; `uv` is in texture coordinates (v down), its minimum corner at the top-left.
    void AddRect(const Rect& rect, const Rect& uv, Color color, const Sprite* sprite, const Font* font);
    void AddQuad(const UIQuad& quad) { _quads.push_back(quad); }

    // Clears the list and fills it with one canvas's graphics, back to front.
    void Build(const Canvas& canvas);
    // Clears the list and fills it with every active canvas, the lowest sort order first.
    void BuildAll();

    const std::vector<UIQuad>& Quads() const { return _quads; }
    size_t Size() const { return _quads.size(); }

private:
    void Append(const Canvas& canvas);

    std::vector<UIQuad> _quads;
    std::vector<const Canvas*> _order;
};

} // namespace Engine
