/*
 * Draws paper strips as quads worked out anew on each Populate call from the strip number and the
 * unscaled time since the element was enabled. HandleEnable records the start time; Populate takes
 * the age from it and derives each strip's flight, tumbling, corners and colour. Spread supplies
 * the variation between strips by hashing, with a separate salt for each property so that, say, a
 * strong launch does not imply a fast turn.
 */
#include "Framework/UIElements/ConfettiBurst.h"

#include <cmath>
#include <cstdint>

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Runtime/Time.h"
#include "Platform/UI/UIDrawList.h"

namespace Velmora::UIElements {
namespace {

// A well-mixed number in 0..1 for strip `index` and property `salt`.
float Spread(uint32_t index, uint32_t salt) {
    uint32_t h = index * 0x9E3779B1u ^ (salt + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly, and divides by 2^24, so the result can be 0 but
    // stays below 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// The candy shop's colours: strawberry, lemon, mint, sky, grape, orange.
constexpr Engine::Color Palette[] = {{0.96f, 0.33f, 0.45f, 1}, {1.0f, 0.84f, 0.3f, 1}, {0.4f, 0.85f, 0.6f, 1},
                                     {0.38f, 0.7f, 0.98f, 1},  {0.7f, 0.45f, 0.9f, 1}, {1.0f, 0.58f, 0.25f, 1}};

} // namespace

void ConfettiBurst::HandleEnable() {
    Graphic::HandleEnable();
    _startTime = Engine::Time::UnscaledTime();
}

void ConfettiBurst::Populate(Engine::UIDrawList& list, const Engine::Rect& canvasRect, float scale) {
    const float t = Engine::Time::UnscaledTime() - _startTime;
    if (t < 0 || t > seconds || count <= 0) return;
    const Engine::Color base = DrawColor();
    // Opaque until 0.6 s before the end, then linear to 0: with seconds at 2.6, fade is 1 up to t
    // = 2.0 and 0.5 at t = 2.3.
    const float fade = Engine::Scalar::Clamp01((seconds - t) / 0.6f);
    const Engine::Vec2 origin{canvasRect.x + canvasRect.width * 0.5f, canvasRect.y + canvasRect.height * 0.15f};
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<uint32_t>(i);
        // Thrown within 50 degrees of straight up, some harder than others; air slows them sideways.
        const float angle = (90 + (Spread(n, 1) - 0.5f) * 100) * Engine::Scalar::Deg2Rad;
        const float launch = speed * (0.55f + 0.45f * Spread(n, 2));
        const float drag = 1.2f;
        // The integral of a sideways speed that decays as exp(-drag * t), so the distance levels
        // off at cos(angle) * launch / drag. The vertical path has gravity but no drag.
        const float sideways = std::cos(angle) * launch * (1 - std::exp(-drag * t)) / drag;
        const float up = std::sin(angle) * launch * t - 0.5f * gravity * t * t;
        const Engine::Vec2 centre = origin + Engine::Vec2{sideways, up};
        // Tumbling: the strip turns, and its width swings as it flips over.
        const float turn = (Spread(n, 3) * 2 - 1) * 9 * t + Spread(n, 4) * 6.283f;
        const float flip = std::cos((2 + 4 * Spread(n, 5)) * t + Spread(n, 6) * 6.283f);
        const Engine::Vec2 along = Engine::Vec2{std::cos(turn), std::sin(turn)} * (stripLength * 0.5f);
        // The width shrinks to a quarter, not to nothing, when flip is 0, so a strip seen edge-on
        // stays visible.
        const Engine::Vec2 across =
            Engine::Vec2{-std::sin(turn), std::cos(turn)} * (stripWidth * 0.5f * (0.25f + 0.75f * std::fabs(flip)));
        Engine::UIQuad quad;
        // Positions are in canvas units up to here; the corner order must match the uvs below.
        quad.corners = {(centre - along - across) * scale, (centre + along - across) * scale,
                        (centre + along + across) * scale, (centre - along + across) * scale};
        quad.uvs = {Engine::Vec2{0, 1}, Engine::Vec2{1, 1}, Engine::Vec2{1, 0}, Engine::Vec2{0, 0}};
        Engine::Color colour = Palette[n % std::size(Palette)] * base;
        // The back of the paper is a little darker.
        if (flip < 0) colour = {colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, colour.a};
        colour.a *= fade;
        quad.color = colour;
        list.AddQuad(quad);
    }
}

VELMORA_REGISTER(ConfettiBurst) {
    type.Base<Engine::Graphic>()
        .Field("count", &ConfettiBurst::count)
        .Field("seconds", &ConfettiBurst::seconds)
        .Field("speed", &ConfettiBurst::speed)
        .Field("gravity", &ConfettiBurst::gravity)
        .Field("stripWidth", &ConfettiBurst::stripWidth)
        .Field("stripLength", &ConfettiBurst::stripLength);
}

} // namespace Velmora::UIElements
