#include "Platform/UI/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Platform/Content/Reflection.h"
#include "Platform/UI/UIDrawList.h"

namespace Engine {
namespace {

// The point of `rect`'s border in the direction `degrees` from its centre.
Vec2 BorderPoint(const Rect& rect, float degrees) {
    const Vec2 half = rect.Size() * 0.5f;
    const Vec2 direction{std::cos(degrees * Scalar::Deg2Rad), std::sin(degrees * Scalar::Deg2Rad)};
    float reach = 1e30f;
    if (std::fabs(direction.x) > 1e-6f) reach = std::fmin(reach, half.x / std::fabs(direction.x));
    if (std::fabs(direction.y) > 1e-6f) reach = std::fmin(reach, half.y / std::fabs(direction.y));
    return rect.Center() + direction * reach;
}

// Texture coordinates of a point of `rect`, mapped linearly onto `uv` (v runs down).
Vec2 UVAt(const Rect& rect, const Rect& uv, Vec2 point) {
    const float u = rect.width != 0 ? (point.x - rect.x) / rect.width : 0;
    const float v = rect.height != 0 ? (point.y - rect.y) / rect.height : 0;
    return {uv.x + u * uv.width, uv.y + (1 - v) * uv.height};
}

} // namespace

void Image::SetFillAmount(float amount) {
    fillAmount = Scalar::Clamp01(amount);
}

void Image::Populate(UIDrawList& list, const Rect& canvasRect, float scale) {
    const Color drawColor = DrawColor();
    if (drawColor.a <= 0) return;
    const Sprite* shown = sprite.TryGet();
    const Rect rect = canvasRect.Scaled(scale);
    const Rect uv = shown ? shown->UVRect() : Rect{0, 0, 1, 1};
    if (type == ImageType::Sliced && shown) {
        PopulateSliced(list, rect, scale);
        return;
    }
    const float amount = type == ImageType::Filled ? Scalar::Clamp01(fillAmount) : 1.0f;
    if (amount <= 0) return;
    if (amount >= 1) {
        list.AddRect(rect, uv, drawColor, shown, nullptr);
        return;
    }
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        const bool fromRight = fillOrigin == 1;
        Rect part{fromRight ? rect.XMax() - rect.width * amount : rect.x, rect.y, rect.width * amount,
                  rect.height};
        Rect partUV{fromRight ? uv.x + uv.width * (1 - amount) : uv.x, uv.y, uv.width * amount, uv.height};
        list.AddRect(part, partUV, drawColor, shown, nullptr);
        break;
    }
    case FillMethod::Vertical: {
        const bool fromTop = fillOrigin == 1;
        Rect part{rect.x, fromTop ? rect.YMax() - rect.height * amount : rect.y, rect.width,
                  rect.height * amount};
        // v runs down: the bottom of the rectangle is the end of the uv range.
        Rect partUV{uv.x, fromTop ? uv.y : uv.y + uv.height * (1 - amount), uv.width, uv.height * amount};
        list.AddRect(part, partUV, drawColor, shown, nullptr);
        break;
    }
    case FillMethod::Radial360:
        PopulateRadial(list, rect, uv, amount);
        break;
    }
}

// Columns and rows of the nine parts, in pixels and in texture coordinates. Borders wider than the rectangle
// shrink together so that opposite corners meet.
void Image::PopulateSliced(UIDrawList& list, const Rect& rect, float scale) const {
    const Sprite& shown = *sprite;
    const Rect uv = shown.UVRect();
    const Vec2 texture = shown.textureSize.x > 0 && shown.textureSize.y > 0 ? shown.textureSize : Vec2{1, 1};
    const Vec4 border = shown.border;
    const float pixels = borderScale * scale;
    const float fitX = border.x + border.z > 0 ? std::fmin(1.0f, rect.width / ((border.x + border.z) * pixels)) : 1;
    const float fitY = border.y + border.w > 0 ? std::fmin(1.0f, rect.height / ((border.y + border.w) * pixels)) : 1;
    const float xs[4] = {rect.x, rect.x + border.x * pixels * fitX, rect.XMax() - border.z * pixels * fitX,
                         rect.XMax()};
    const float ys[4] = {rect.y, rect.y + border.y * pixels * fitY, rect.YMax() - border.w * pixels * fitY,
                         rect.YMax()};
    const float us[4] = {uv.x, uv.x + border.x / texture.x, uv.XMax() - border.z / texture.x, uv.XMax()};
    // v runs down the rows: the bottom of the rectangle is the end of the uv range.
    const float vs[4] = {uv.YMax(), uv.YMax() - border.y / texture.y, uv.y + border.w / texture.y, uv.y};
    const Color drawColor = DrawColor();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (part.width <= 0 || part.height <= 0) continue;
            const Rect partUV{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            list.AddRect(part, partUV, drawColor, &shown, nullptr);
        }
}

// The filled sector is a fan around the centre: the border point where the sweep starts, the corners it
// passes, the border point where it ends; each pair with the centre is one triangle.
void Image::PopulateRadial(UIDrawList& list, const Rect& rect, const Rect& uv, float amount) const {
    static constexpr float OriginAngle[4] = {-90, 0, 90, 180};
    const float start = OriginAngle[Scalar::Clamp(fillOrigin, 0, 3)];
    const float sweep = amount * 360;
    const float direction = fillClockwise ? -1.0f : 1.0f;
    const Vec2 center = rect.Center();

    std::array<float, 6> offsets{};
    size_t count = 0;
    offsets[count++] = 0;
    std::array<float, 4> corners{};
    const Vec2 half = rect.Size() * 0.5f;
    const float cornerAngle = std::atan2(half.y, half.x) * Scalar::Rad2Deg;
    const float cornerAngles[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
    for (size_t i = 0; i < 4; ++i)
        corners[i] = Scalar::Repeat((cornerAngles[i] - start) * direction, 360);
    std::sort(corners.begin(), corners.end());
    for (float offset : corners)
        if (offset > 0 && offset < sweep) offsets[count++] = offset;
    offsets[count++] = sweep;

    const Color drawColor = DrawColor();
    for (size_t i = 0; i + 1 < count; ++i) {
        const Vec2 from = BorderPoint(rect, start + direction * offsets[i]);
        const Vec2 to = BorderPoint(rect, start + direction * offsets[i + 1]);
        UIQuad quad;
        // Counter-clockwise winding whichever way the fill runs.
        quad.corners = fillClockwise ? std::array<Vec2, 4>{center, to, from, from}
                                     : std::array<Vec2, 4>{center, from, to, to};
        for (size_t c = 0; c < 4; ++c)
            quad.uvs[c] = UVAt(rect, uv, quad.corners[c]);
        quad.color = drawColor;
        quad.sprite = sprite.TryGet();
        list.AddQuad(quad);
    }
}

VELMORA_ENUM(ImageType, {{"Simple", 0}, {"Filled", 1}, {"Sliced", 2}});
VELMORA_ENUM(FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});

VELMORA_REGISTER(Image) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount)
        .Field("borderScale", &Image::borderScale)
        .Method<&Image::SetFillAmount>("SetFillAmount");
}

} // namespace Engine
