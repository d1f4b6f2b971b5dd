/*
 * A small value type for colour arithmetic, usable in constant expressions apart from its text
 * form. Operators treat alpha like the other channels and clamp nothing, so results may leave
 * 0..1; only Lerp limits its factor. The compound assignments go through the binary operators, so
 * each rule is written once.
 */
#pragma once

#include "Platform/Math/Scalar.h"

#include <string>

namespace Engine {

// Linear RGBA, each channel nominally 0..1; values outside are kept (for HDR tints and arithmetic).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // A default colour is opaque black, not transparent.
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // A warm yellow, not full red plus full green, so it differs from Red() + Green().
    static constexpr Color Yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    // Transparent black.
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // A factor outside 0..1 extrapolates: from 0.2 to 0.6 with t = 1.5 a channel becomes 0.8.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Scalar::Clamp01(t)); }

    // Indices 0, 1 and 2 are red, green and blue; any other index gives alpha, with no range
    // check.
    constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    // Same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // "RGBA(1.000, 0.000, 0.000, 1.000)", for logs.
    std::string ToString() const;

    // Alpha adds up too: two opaque colours give alpha 2, so use WithAlpha when the sum must stay
    // opaque.
    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Component-wise, the usual tint.
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, Color x) { return x * s; }
    friend constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
    constexpr Color& operator+=(Color o) { return *this = *this + o; }
    constexpr Color& operator-=(Color o) { return *this = *this - o; }
    constexpr Color& operator*=(Color o) { return *this = *this * o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    constexpr Color& operator/=(float s) { return *this = *this / s; }
    // Exact comparison with no tolerance: results that differ by rounding are unequal, and a NaN
    // channel makes a colour unequal even to itself.
    friend constexpr bool operator==(Color x, Color y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

} // namespace Engine
