// uiskin: draws the menus' picture atlas (rounded panels and buttons for slicing, badges, switches and icons)
// from signed distances, and writes it with one sprite asset per picture:
//   uiskin --assets assets   ->  assets/Textures/UI.png, assets/Resources/UI/<Name>.json
// Most pictures are white with shading in grey, so that an image's colour tints them; the switches carry
// their own colours. Each pixel is the coverage of 4 x 4 samples, so edges come out smooth at any tint.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Platform/Math/Scalar.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Rendering/Bitmap.h"
#include "Platform/Rendering/ImageFile.h"
#include "Platform/Storage/AtomicFile.h"

using namespace Engine;

namespace {

constexpr int AtlasWidth = 512, AtlasHeight = 392;
constexpr int Samples = 4;

struct Colour {
    float r = 1, g = 1, b = 1;
};
// What a shader says about one sample: how much is covered and in what colour.
struct Paint {
    float alpha = 0;
    Colour colour;
};
using Shader = std::function<Paint(Vec2)>;

// Signed distances in pixels, negative inside; y runs down the picture.
float Box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const Vec2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
    const Vec2 outside{std::fmax(q.x, 0.0f), std::fmax(q.y, 0.0f)};
    return outside.Length() + std::fmin(std::fmax(q.x, q.y), 0.0f) - radius;
}
float Circle(Vec2 p, Vec2 centre, float radius) {
    return (p - centre).Length() - radius;
}
float Capsule(Vec2 p, Vec2 a, Vec2 b, float radius) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = Scalar::Clamp01(Vec2::Dot(pa, ba) / Vec2::Dot(ba, ba));
    return (pa - ba * h).Length() - radius;
}
// Any simple polygon, convex or not (the even-odd rule decides inside).
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    float distance = Vec2::Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * Scalar::Clamp01(Vec2::Dot(w, e) / Vec2::Dot(e, e));
        distance = std::fmin(distance, Vec2::Dot(b, b));
        const bool up = p.y >= v[i].y, down = p.y < v[j].y, left = e.x * w.y > e.y * w.x;
        if ((up && down && left) || (!up && !down && !left)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(distance);
}
// A band `width` wide along a circle, from `from` to `to` degrees (clockwise on screen, 0 to the right).
float Arc(Vec2 p, Vec2 centre, float radius, float width, float from, float to) {
    const Vec2 d = p - centre;
    float angle = std::atan2(d.y, d.x) * Scalar::Rad2Deg;
    if (angle < from) angle += 360;
    if (angle <= to) return std::fabs(d.Length() - radius) - width;
    auto end = [&](float degrees) {
        const float a = degrees * Scalar::Deg2Rad;
        return Circle(p, centre + Vec2{std::cos(a), std::sin(a)} * radius, width);
    };
    return std::fmin(end(from), end(to));
}
float Union(float a, float b) { return std::fmin(a, b); }
float Cut(float a, float b) { return std::fmax(a, -b); }

Paint Solid(float distance, Colour colour = {}) {
    return {distance < 0 ? 1.0f : 0.0f, colour};
}
Colour Grey(float level) { return {level, level, level}; }

class Atlas {
public:
    Atlas() : _image(AtlasWidth, AtlasHeight, 4) {}

    // Draws `shader` into the cell at `x`, `y` (from the top-left) and records its sprite.
    void Draw(const std::string& name, int x, int y, int width, int height, const Shader& shader,
              float border = 0) {
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px) {
                float alpha = 0, r = 0, g = 0, b = 0;
                for (int sy = 0; sy < Samples; ++sy)
                    for (int sx = 0; sx < Samples; ++sx) {
                        const Vec2 p{px + (sx + 0.5f) / Samples, py + (sy + 0.5f) / Samples};
                        const Paint paint = shader(p);
                        alpha += paint.alpha;
                        r += paint.alpha * paint.colour.r, g += paint.alpha * paint.colour.g;
                        b += paint.alpha * paint.colour.b;
                    }
                // Colour straight, not premultiplied; fully clear pixels stay white so that filtering
                // at the edges never darkens a tinted picture.
                const float n = alpha > 0 ? 1 / alpha : 0;
                Set(x + px, y + py, alpha > 0 ? Colour{r * n, g * n, b * n} : Colour{}, alpha / (Samples * Samples));
            }
        _sprites.push_back({name, x, y, width, height, border});
    }

    bool Write(const std::filesystem::path& assets, std::string* error) const {
        std::filesystem::create_directories(assets / "Textures");
        std::filesystem::create_directories(assets / "Resources/UI");
        if (!ImageFile::WritePng(assets / "Textures/UI.png", _image, error)) return false;
        for (const SpriteCell& s : _sprites) {
            char text[512];
            std::snprintf(text, sizeof text,
                          "{\"asset\": \"Sprite\", \"fields\": {\"texture\": \"Textures/UI.png\", "
                          "\"textureSize\": [%d, %d], \"rect\": [%d, %d, %d, %d], \"border\": [%g, %g, %g, %g]}}\n",
                          AtlasWidth, AtlasHeight, s.x, s.y, s.width, s.height, s.border, s.border, s.border,
                          s.border);
            if (!WriteFileAtomically(assets / "Resources/UI" / (s.name + ".json"), text)) {
                *error = "cannot write the sprite " + s.name;
                return false;
            }
        }
        return true;
    }

private:
    struct SpriteCell {
        std::string name;
        int x, y, width, height;
        float border;
    };

    void Set(int x, int y, Colour c, float alpha) {
        // Bitmaps keep their bottom row first.
        uint8_t* p = &_image.pixels[static_cast<size_t>(((AtlasHeight - 1 - y) * AtlasWidth + x) * 4)];
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Scalar::Clamp01(v) * 255)); };
        p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(alpha);
    }

    Bitmap _image;
    std::vector<SpriteCell> _sprites;
};

// --- Frames for slicing (128 x 128) ---

// A warm panel: a soft rim a shade darker than its face.
Paint Panel(Vec2 p) {
    const float d = Box(p, {64, 64}, {60, 60}, 44);
    return Solid(d, Grey(d > -7 ? 0.9f : 1.0f));
}
// A candy button: a face over a darker lip, the face a little lighter at the top.
Paint Button(Vec2 p) {
    const float whole = Box(p, {64, 66}, {60, 58}, 40);
    const float face = Box(p, {64, 60}, {60, 52}, 40);
    if (face < 0) return Solid(face, Grey(p.y < 36 ? 1.0f : 0.93f));
    return Solid(whole, Grey(0.68f));
}
// The soft shadow under panels: black, fading out over 22 pixels.
Paint Shadow(Vec2 p) {
    const float d = Box(p, {64, 64}, {40, 40}, 30);
    const float fade = Scalar::Clamp01(1 - (d + 4) / 22);
    return {fade * fade * 0.55f, Grey(0)};
}

// --- Small shapes ---

Paint Pill(Vec2 p) { return Solid(Box(p, {64, 32}, {62, 30}, 30)); }
Paint Disc(Vec2 p) { return Solid(Circle(p, {32, 32}, 30), Grey(p.y > 40 ? 0.9f : 1.0f)); }
Paint Sparkle(Vec2 p) {
    std::vector<Vec2> star;
    for (int i = 0; i < 8; ++i) {
        const float a = i * 45 * Scalar::Deg2Rad, r = i % 2 == 0 ? 30.0f : 7.0f;
        star.push_back(Vec2{32, 32} + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return Solid(Polygon(p, star));
}

// A switch track with its knob; `on` puts the knob right on green with a tick, else left on grey with a cross.
Paint Switch(Vec2 p, bool on) {
    const Vec2 knob{on ? 128.0f - 36 : 36.0f, 36};
    const float knobD = Circle(p, knob, 27);
    if (knobD < 0) return Solid(knobD, p.y > 48 ? Colour{0.9f, 0.9f, 0.9f} : Colour{});
    if (knobD < 3) return Solid(knobD - 3, Grey(0.35f));
    const Vec2 mark{on ? 38.0f : 90.0f, 36};
    const float markD = on ? Union(Capsule(p, mark + Vec2{-11, 0}, mark + Vec2{-3, 9}, 5),
                                   Capsule(p, mark + Vec2{-3, 9}, mark + Vec2{13, -10}, 5))
                           : Union(Capsule(p, mark + Vec2{-9, -9}, mark + Vec2{9, 9}, 5),
                                   Capsule(p, mark + Vec2{-9, 9}, mark + Vec2{9, -9}, 5));
    if (markD < 0) return Solid(markD);
    const Colour track = on ? Colour{0.36f, 0.76f, 0.38f} : Colour{0.62f, 0.58f, 0.6f};
    return Solid(Box(p, {64, 36}, {62, 34}, 34), track);
}

// --- Icons (96 x 96, white) ---

float PauseIcon(Vec2 p) {
    return Union(Box(p, {36, 48}, {9, 27}, 5), Box(p, {60, 48}, {9, 27}, 5));
}
float GearIcon(Vec2 p) {
    const Vec2 d = p - Vec2{48, 48};
    const float angle = std::atan2(d.y, d.x);
    const float tooth = Scalar::Clamp01((std::cos(angle * 8) + 0.2f) * 3);
    return Cut(d.Length() - (29 + 9 * tooth), Circle(p, {48, 48}, 12));
}
float Speaker(Vec2 p) {
    return Union(Box(p, {27, 48}, {8, 11}, 3), Polygon(p, {{30, 37}, {50, 20}, {50, 76}, {30, 59}}));
}
float SoundOnIcon(Vec2 p) {
    return Union(Speaker(p), Union(Arc(p, {50, 48}, 15, 4, -50, 50), Arc(p, {50, 48}, 28, 4, -50, 50)));
}
float SoundOffIcon(Vec2 p) {
    const float cross = Union(Capsule(p, {62, 36}, {82, 60}, 4.5f), Capsule(p, {62, 60}, {82, 36}, 4.5f));
    return Union(Speaker(p), cross);
}
float Phone(Vec2 p) {
    return Cut(Box(p, {48, 48}, {16, 27}, 7), Box(p, {48, 46}, {10, 19}, 3));
}
float VibrationOnIcon(Vec2 p) {
    float marks = 1e9f;
    for (float side : {-1.0f, 1.0f}) {
        marks = Union(marks, Capsule(p, {48 + side * 25, 36}, {48 + side * 25, 60}, 3.5f));
        marks = Union(marks, Capsule(p, {48 + side * 34, 41}, {48 + side * 34, 55}, 3.5f));
    }
    return Union(Phone(p), marks);
}
float VibrationOffIcon(Vec2 p) {
    const float slash = Capsule(p, {20, 18}, {76, 78}, 4.5f);
    return Union(Cut(Phone(p), slash - 5), slash);
}
float NextIcon(Vec2 p) {
    const float head = Polygon(p, {{50, 22}, {78, 48}, {50, 74}}) - 3;
    return Union(Capsule(p, {20, 48}, {56, 48}, 8), head);
}
float RetryIcon(Vec2 p) {
    const float from = -20, to = 250;
    const float a = from * Scalar::Deg2Rad;
    const Vec2 end = Vec2{48, 50} + Vec2{std::cos(a), std::sin(a)} * 25;
    // The arrowhead points along the arc's direction at its start.
    const float head = Polygon(p, {end + Vec2{-13, 1}, end + Vec2{13, 1}, end + Vec2{2, -16}}) - 2;
    return Union(Arc(p, {48, 50}, 25, 6, from, to), head);
}
float LevelsIcon(Vec2 p) {
    float d = 1e9f;
    for (float x : {33.0f, 63.0f})
        for (float y : {33.0f, 63.0f})
            d = Union(d, Box(p, {x, y}, {12, 12}, 4));
    return d;
}

// --- The tutorial's hand (128 x 128): white with a dark outline, the tip of the index finger at (64, 10). ---

float Hand(Vec2 p) {
    float d = Capsule(p, {64, 22}, {64, 68}, 11);
    d = Union(d, Box(p, {74, 94}, {27, 22}, 14));
    d = Union(d, Capsule(p, {85, 66}, {85, 80}, 10));
    d = Union(d, Capsule(p, {104, 72}, {104, 86}, 9));
    d = Union(d, Capsule(p, {40, 82}, {52, 100}, 9));
    return d;
}
Paint HandPaint(Vec2 p) {
    const float d = Hand(p);
    if (d < 0) return Solid(d, Grey(p.y > 104 ? 0.9f : 1.0f));
    return Solid(d - 5, Grey(0.2f));
}

Shader Icon(float (*shape)(Vec2)) {
    return [shape](Vec2 p) { return Solid(shape(p)); };
}

void Draw(Atlas& atlas) {
    atlas.Draw("Panel", 0, 0, 128, 128, Panel, 52);
    atlas.Draw("Button", 128, 0, 128, 128, Button, 48);
    atlas.Draw("Shadow", 256, 0, 128, 128, Shadow, 56);
    atlas.Draw("Hand", 384, 0, 128, 128, HandPaint);
    atlas.Draw("Pill", 0, 128, 128, 64, Pill, 31);
    atlas.Draw("SwitchOn", 128, 128, 128, 72, [](Vec2 p) { return Switch(p, true); });
    atlas.Draw("SwitchOff", 256, 128, 128, 72, [](Vec2 p) { return Switch(p, false); });
    atlas.Draw("Disc", 384, 128, 64, 64, Disc);
    atlas.Draw("Sparkle", 448, 128, 64, 64, Sparkle);
    const std::pair<const char*, float (*)(Vec2)> icons[] = {
        {"Pause", PauseIcon},         {"Settings", GearIcon},         {"SoundOn", SoundOnIcon},
        {"SoundOff", SoundOffIcon},   {"VibrationOn", VibrationOnIcon}, {"VibrationOff", VibrationOffIcon},
        {"Next", NextIcon},           {"Retry", RetryIcon},           {"Levels", LevelsIcon},
    };
    for (size_t i = 0; i < std::size(icons); ++i)
        atlas.Draw(icons[i].first, static_cast<int>(i % 5) * 96, 200 + static_cast<int>(i / 5) * 96, 96, 96,
                   Icon(icons[i].second));
}

} // namespace

int main(int argc, char** argv) {
    std::string assets = "assets";
    CLI::App app{"uiskin: draws the menus' picture atlas and its sprites"};
    app.add_option("--assets", assets, "The assets folder to write into")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);
    Atlas atlas;
    Draw(atlas);
    std::string error;
    if (!atlas.Write(assets, &error)) {
        std::fprintf(stderr, "uiskin: %s\n", error.c_str());
        return 1;
    }
    std::printf("uiskin: wrote %s/Textures/UI.png and its sprites\n", assets.c_str());
    return 0;
}
